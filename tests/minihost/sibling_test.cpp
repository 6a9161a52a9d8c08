// Calls the sibling's services directly: the record reader, links, marks, counters, version,
// relations and declarations.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;
using Ints = std::vector<std::int32_t>;
using Reals = std::vector<double>;
using Texts = std::vector<std::string>;

// Pads with blanks to 8 characters and cuts what goes beyond them: "A" becomes A and seven blanks.
// There is no terminating zero.
std::array<char, 8> text8(std::string_view s) {
  std::array<char, 8> t;
  t.fill(' ');
  std::memcpy(t.data(), s.data(), std::min<std::size_t>(s.size(), 8));
  return t;
}

// A record in the stored layout: integers, 64-bit reals, 8-character texts.
model::DataRecord stored(Ints ints, Reals reals = {}, Texts texts = {}) {
  model::DataRecord r;
  r.ints = std::move(ints);
  // Reals go to the 64-bit list; the 32-bit list r4 stays empty, which withSingleReal relies on to
  // build a record outside this layout.
  r.r8 = std::move(reals);
  for (const std::string& t : texts) r.texts.push_back(text8(t));
  return r;
}

// A host with a SING owner (class word 0, so no TargetOwnerCondition) and a point.
struct SiblingFixture : HostFixture {
  // Members are initialised in this order after the HostFixture base, so the model already exists
  // and the owner's id is the lower one.
  Id owner = m.create(model::type::kTolerancing, gdt::kind::kSing);
  Id point = m.create(model::type::kPoint, 0);

  // Looks the element up on each call and dereferences the result, so the owner must still be
  // alive.
  model::Element& ownerElement() { return *m.find(owner); }
  // The application is identified by its number under the owner. No record is written, which is
  // how the tests make a satellite that has none.
  Id satellite(std::int32_t n) {
    return m.createApplication(owner, gdt::kSatelliteName, n, gdt::kSatelliteKind);
  }
  // A satellite N on the owner with its record N in the stored layout.
  Id tolerance(std::int32_t n, model::DataRecord r) {
    // The record is stored on the owner under number N, not on the satellite; the returned id is
    // the satellite's.
    const Id s = satellite(n);
    m.writeRecord(owner, n, std::move(r));
    return s;
  }

  // The items of a 4-byte stack; empty for handle 0.
  std::vector<std::int32_t> idsOf(std::int32_t handle) { return stackItems(host, handle); }
};

class Sibling : public ::testing::Test, public SiblingFixture {};

TEST(SiblingRegistry, EveryServiceOfTheseFamiliesIsLive) {
  for (const char* name :
       {"t3glecr", "t3grcsa", "t3grcs3", "t3glmod", "t3gldel", "t3glesc", "t3glanl", "t3granl",
        "t3glupd", "gt3xael", "gt3xae1", "t3gwmk",  "t3grmk",  "t3gemk",  "t3grm1",  "gt3rmk",
        "gt3rm1",  "gt3emk",  "t3grvtl", "t3gwver", "t3grver", "t3grads", "t3gmads", "t3grad1",
        "t3grad2", "t3gmad1", "gt3rps",  "gt3rsp",  "gt3rc1",  "gt3rcl",  "gt3rts",  "t3gqdec"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- The record reader ------------------------------------------------------------------------

constexpr std::int32_t kSentinel = -12345;

// One call of the reader with the buffers cut to their counts, so that comparing a vector checks
// count and contents together.
struct Read {
  int status = 0;
  std::int32_t err = 0, type = 0, subtype = 0;
  Ints ints;
  Reals reals;
  Texts texts;  // without trailing blanks
};

// t3grvtl into sentinel-filled buffers of 6, 3 and 24; nothing may be written past the counts.
Read readRecord(std::int32_t owner, std::int32_t n, std::int32_t itemLength = 8) {
  Read r;
  std::int32_t ints[gdt::kRecordInts];
  double reals[gdt::kRecordReals];
  char strs[gdt::kRecordTexts * 8];
  // The fill values mark what the reader did not write. Each slot at or past a count must still
  // hold its mark after the call.
  std::fill(std::begin(ints), std::end(ints), kSentinel);
  std::fill(std::begin(reals), std::end(reals), kSentinel);
  std::fill(std::begin(strs), std::end(strs), '#');
  // Starting at -1 covers refused calls too: if the counts stay untouched, no index is below them
  // and the loops require the whole of each buffer to be unchanged.
  std::int32_t nInt = -1, nReal = -1, nStr = -1;
  // Only the item length told to the reader varies; the buffer behind it always consists of
  // 8-character items.
  r.status = t3grvtl(Host::kModel, owner, n, r.type, r.subtype, nInt, ints, nReal, reals, nStr,
                     gdt::Text(strs, itemLength), r.err);
  for (std::int32_t i = 0; i < gdt::kRecordInts; ++i) {
    if (i < nInt) r.ints.push_back(ints[i]);
    else EXPECT_EQ(ints[i], kSentinel) << "integer " << i + 1 << " written past the count";
  }
  for (std::int32_t i = 0; i < gdt::kRecordReals; ++i) {
    if (i < nReal) r.reals.push_back(reals[i]);
    else EXPECT_EQ(reals[i], kSentinel) << "real " << i + 1 << " written past the count";
  }
  for (std::int32_t i = 0; i < gdt::kRecordTexts; ++i) {
    const std::string t(strs + 8 * i, 8);
    // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // result is empty. For A and seven blanks it gives 0, so one character is kept.
    if (i < nStr) r.texts.push_back(t.substr(0, t.find_last_not_of(' ') + 1));
    else EXPECT_EQ(t, std::string(8, '#')) << "text " << i + 1 << " written past the count";
  }
  return r;
}

// The first fields describe what to store, those from type on what the reader must return. A -1
// among the expected integers stands for the id of the fixture's point.
struct ReaderCase {
  const char* name;
  std::int32_t number;
  std::optional<model::DataRecord> record;       // nullopt: the satellite has no record
  std::function<void(SiblingFixture&)> arrange;  // further model content, or null
  std::int32_t type, subtype;
  Ints ints;
  Reals reals;
  Texts texts;
};
// GoogleTest finds this overload through the argument's namespace and prints the name of a failing
// case in place of its raw bytes.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

// The owner's class word -6: the SING owner meets the TargetOwnerCondition.
void targetOwner(SiblingFixture& f) { f.ownerElement().sibling().counters.classWord = -6; }

// Datum 1001 labelled "A", target 1002 before it, and a link of class 1003 x 1000 to the point.
void datumWithTargets(SiblingFixture& f) {
  // Runs after the test has made satellite 1003, so 1002 is the younger one. The index is still 2
  // for 1003, because targets are counted by number and not by age.
  f.tolerance(1001, stored({}, {}, {"A"}));
  f.satellite(1002);
  // The class is the target's number times 1000, here 1003000; this is how the reader finds the
  // element that belongs to the target.
  EXPECT_NE(f.m.link(f.owner, 1003 * 1000, f.point), 0);
}

// Target 1005 after a gap: only 1002 lies below it.
void targetAfterAGap(SiblingFixture& f) {
  // With 1002 and 1005 present, 1005 has index 2: the index counts the targets that exist and is
  // not the distance from the datum.
  f.tolerance(1001, stored({}, {}, {"B"}));
  f.satellite(1002);
  EXPECT_NE(f.m.link(f.owner, 1005 * 1000, f.point), 0);
}

// Datum 1121 stored without a label.
void labellessDatum13(SiblingFixture& f) { f.tolerance(1121, stored({})); }

const ReaderCase kReaderCases[] = {
    // Types 2, 3, 4 and 6: the subtype is stored integer 1, the record integers follow it.
    {"Type2SubtypeModifierSwitch",
     1201,
     stored({3, 10, 1}, {0.05}),
     nullptr,
     2,
     3,
     {10, 1},
     {0.05},
     {}},
    {"Type2SubtypeOnlyThreeReals",
     1211,
     stored({5}, {0.1, 0.2, 0.3}),
     nullptr,
     2,
     5,
     {},
     {0.1, 0.2, 0.3},
     {}},
    {"Type2SixRecordIntegersFit",
     1221,
     stored({1, 2, 3, 4, 5, 6, 7}, {0.1}),
     nullptr,
     2,
     1,
     {2, 3, 4, 5, 6, 7},
     {0.1},
     {}},
    {"Type3Limits",
     1401,
     stored({1, 0, 1}, {0.01, -0.02}, {"FRAM_CHO"}),
     nullptr,
     3,
     1,
     {0, 1},
     {0.01, -0.02},
     {"FRAM_CHO"}},
    {"Type3FitCode",
     1411,
     stored({2, 0}, {0.025, 0.0}, {"H7"}),
     nullptr,
     3,
     2,
     {0},
     {0.025, 0.0},
     {"H7"}},
    {"ThreadWithPitch",
     1421,
     stored({2}, {1.5}, {"MTHR_CHO", "6H"}),
     nullptr,
     3,
     2,
     {},
     {0.0, 0.0, 1.5},
     {"MTHR_CHO", "6H"}},
    {"ThreadWithoutPitchOrSubtype",
     1431,
     stored({}, {}, {"MTHR_CHO"}),
     nullptr,
     3,
     1,
     {},
     {},
     {"MTHR_CHO"}},
    {"Type4FiveStoredIntegers",
     1601,
     stored({3, 10, 945, 7, 2}, {0.1, 0.2}),
     nullptr,
     4,
     3,
     {10, 945, 7, 2},
     {0.1, 0.2},
     {}},
    {"Type6Labels",
     801,
     stored({2, 9}, {}, {"A", "B", "C"}),
     nullptr,
     6,
     2,
     {9},
     {},
     {"A", "B", "C"}},
    // Type 5: [L, switch], the subtype from stored integer 2.
    {"Type5WithSwitch",
     1801,
     stored({13, 4, 1}, {}, {"FREE TEX", "T HERE"}),
     nullptr,
     5,
     4,
     {13, 1},
     {},
     {"FREE TEX", "T HERE"}},
    {"Type5WithoutSwitch",
     1811,
     stored({13, 4}, {}, {"FREE TEX", "T HERE"}),
     nullptr,
     5,
     4,
     {13},
     {},
     {"FREE TEX", "T HERE"}},
    {"Type5SwitchWithoutSubtype",
     1821,
     stored({5, 0, 1}, {}, {"NOTE"}),
     nullptr,
     5,
     0,
     {5, 1},
     {},
     {"NOTE"}},
    {"Type5LengthOnly", 1831, stored({4}, {}, {"NOTE"}), nullptr, 5, 0, {4}, {}, {"NOTE"}},
    // Datum family: the subtype from the number and, for 1001, the owner and the content.
    {"Datum1001WithLabel", 1001, stored({}, {}, {"A"}), nullptr, 1, 1, {}, {}, {"A"}},
    {"Datum1001WithoutLabel", 1001, stored({}), nullptr, 1, 2, {}, {}, {}},
    {"Datum1001UnderTargetOwnerCondition",
     1001,
     stored({}, {}, {"A"}),
     targetOwner,
     1,
     11,
     {},
     {},
     {"A"}},
    {"Datum1061", 1061, stored({}, {}, {"B"}), nullptr, 1, 12, {}, {}, {"B"}},
    {"Datum1121", 1121, stored({}, {}, {"C"}), nullptr, 1, 13, {}, {}, {"C"}},
    {"Datum1181", 1181, stored({}), nullptr, 1, 2, {}, {}, {}},
    // Datum targets: element from the N x 1000 link, size count, index; the datum's label.
    {"TargetWithSizesLinkAndLabel",
     1003,
     stored({}, {2.0, 3.0}),
     datumWithTargets,
     1,
     111,
     {-1, 2, 2},
     {2.0, 3.0},
     {"A"}},
    {"TargetIndexAfterAGap",
     1005,
     stored({}, {4.0}),
     targetAfterAGap,
     1,
     111,
     {-1, 1, 2},
     {4.0},
     {"B"}},
    // Text 1 is always there, blank when the datum has no label.
    {"TargetWithoutRecordLinkOrLabel", 1062, std::nullopt, nullptr, 1, 112, {0, 0, 1}, {}, {""}},
    {"TargetUnderALabellessDatum",
     1122,
     stored({}, {1.0}),
     labellessDatum13,
     1,
     113,
     {0, 1, 1},
     {1.0},
     {""}},
    // Missing and empty records: counts 0, subtype 1 for types 2 to 4, 0 for 5 and 6.
    {"MissingType2", 1231, std::nullopt, nullptr, 2, 1, {}, {}, {}},
    {"MissingType3", 1441, std::nullopt, nullptr, 3, 1, {}, {}, {}},
    {"MissingType4", 1611, std::nullopt, nullptr, 4, 1, {}, {}, {}},
    {"MissingType5", 1841, std::nullopt, nullptr, 5, 0, {}, {}, {}},
    {"MissingType6", 811, std::nullopt, nullptr, 6, 0, {}, {}, {}},
    {"MissingDatum", 1001, std::nullopt, nullptr, 1, 2, {}, {}, {}},
    {"EmptyType4", 1621, stored({}), nullptr, 4, 1, {}, {}, {}},
    {"EmptyType5", 1851, stored({}), nullptr, 5, 0, {}, {}, {}},
};

// WithParamInterface adds only the parameter. Sibling already derives from ::testing::Test, and
// TestWithParam would bring in that base a second time.
class ReaderContract : public Sibling, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(ReaderContract, ReadsTheStoredLayout) {
  const ReaderCase& c = GetParam();
  // A satellite without a record and one with an empty record are separate cases, which is why the
  // record is optional: MissingType4 takes the second branch, EmptyType4 the first.
  if (c.record) tolerance(c.number, *c.record);
  else satellite(c.number);
  // Comes after the case's own satellite, so the extra content is added around an element that
  // already exists.
  if (c.arrange) c.arrange(*this);
  // Copied because the parameter is const and shared; the placeholder can only be replaced once
  // the fixture has given the point its id.
  Ints ints = c.ints;
  for (std::int32_t& i : ints)
    if (i == -1) i = point;  // the datum target's element
  const Read r = readRecord(owner, c.number);
  // Stops here on a refusal and shows its code, as the comparisons below would only repeat the
  // failure.
  ASSERT_EQ(r.status, 0) << "code " << r.err;
  EXPECT_EQ(r.type, c.type);
  EXPECT_EQ(r.subtype, c.subtype);
  EXPECT_EQ(r.ints, ints);
  EXPECT_EQ(r.reals, c.reals);
  EXPECT_EQ(r.texts, c.texts);
}

// The case names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Records, ReaderContract, ::testing::ValuesIn(kReaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  std::int32_t number;
  model::DataRecord record;
  std::int32_t itemLength;
  std::int32_t code;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// The integers and the 64-bit real would be accepted for this number, so the one 32-bit real must
// cause the refusal.
model::DataRecord withSingleReal() {
  model::DataRecord r = stored({1}, {0.1});
  r.r4 = {1.0F};
  return r;
}

// Most rows lie one above a limit. Eight stored integers are a subtype and seven record integers,
// where six fit; four reals exceed 3 and twenty-five texts exceed 24. The last row has a record
// that fits and fails only for its item length of 16.
const RefusalCase kRefusals[] = {
    {"SevenRecordIntegers", 1201, stored({1, 2, 3, 4, 5, 6, 7, 8}), 8, code::kRecordTooLarge},
    {"FourReals", 1601, stored({1, 0, 0}, {0.1, 0.2, 0.3, 0.4}), 8, code::kRecordTooLarge},
    {"TwentyFiveTexts", 801, stored({1, 0}, {}, Texts(25, "A")), 8, code::kRecordTooLarge},
    {"SingleRealsStored", 1211, withSingleReal(), 8, code::kRecordTooLarge},
    {"FourTargetSizes", 1002, stored({}, {1.0, 2.0, 3.0, 4.0}), 8, code::kRecordTooLarge},
    {"TextItemsNotOf8", 1201, stored({1, 0}, {0.1}), 16, code::kBadArgument},
};

class ReaderRefusal : public Sibling, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ReaderRefusal, CopiesNothing) {
  const RefusalCase& c = GetParam();
  // Written through the model, which takes these records as they are; the limits are applied when
  // reading.
  tolerance(c.number, c.record);
  const Read r = readRecord(owner, c.number, c.itemLength);  // checks that nothing was written
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, c.code);
  EXPECT_EQ(r.type, 0);
}

INSTANTIATE_TEST_SUITE_P(Records, ReaderRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// A number outside every range reads as type 0 with nothing, which gt3rto refuses as an
// invalid pair.
TEST_F(Sibling, ANumberOutsideTheRangesReadsAsTypeZero) {
  for (std::int32_t n : {800, 2001}) {
    // The record has an integer, so the empty result below shows that it is dropped and not
    // returned under type 0.
    tolerance(n, stored({1}));
    const Read r = readRecord(owner, n);
    EXPECT_EQ(r.status, 0) << n;
    EXPECT_EQ(r.type, 0) << n;
    EXPECT_TRUE(r.ints.empty()) << n;
  }
}

TEST_F(Sibling, ReaderNeedsALiveOwner) {
  EXPECT_EQ(readRecord(0, 1201).err, code::kNoElement);
  // An erased owner must give the same code as id 0, although its number was valid before.
  m.erase(owner);
  EXPECT_EQ(readRecord(owner, 1201).err, code::kNoElement);
}

// --- Links ------------------------------------------------------------------------------------

TEST_F(Sibling, LinksAreTheModelsLinks) {
  std::int32_t link = 0;
  // Created through the service and looked up in the model, which proves that both work on one set
  // of links.
  ASSERT_EQ(t3glecr(mh, owner, 126, point, link, err), 0);
  const model::Link* k = m.findLink(link);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->holder, owner);
  EXPECT_EQ(k->cls, 126);
  EXPECT_EQ(k->target, point);

  // A link the host made reads through the sibling, and the sibling deletes it for the host.
  const model::LinkId hostLink = m.link(owner, 14, point);
  // state and word start at -1 so that a 0 coming back must have been written.
  std::int32_t cls = 0, target = 0, state = -1, word = -1;
  ASSERT_EQ(t3granl(mh, owner, hostLink, cls, target, state, word, err), 0);
  EXPECT_EQ(cls, 14);
  EXPECT_EQ(target, point);
  EXPECT_EQ(state, 0);
  ASSERT_EQ(t3gldel(mh, owner, hostLink, err), 0);
  EXPECT_EQ(m.findLink(hostLink), nullptr);
  // The owner is alive and only the link is gone, so the code is kBadArgument and not kNoElement.
  EXPECT_EQ(t3gldel(mh, owner, hostLink, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

TEST_F(Sibling, LinkCreationNeedsBothEnds) {
  std::int32_t link = -1;
  // The missing end is the target. The output goes from -1 to 0, so a caller does not keep an old
  // link id after a refusal.
  EXPECT_EQ(t3glecr(mh, owner, 0, 0, link, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(link, 0);
  // Both elements are valid here; the model number alone is wrong and has a code of its own.
  EXPECT_EQ(t3glecr(7, owner, 0, point, link, err), 1);
  EXPECT_EQ(err, code::kBadModel);
}

TEST_F(Sibling, WalkOfAnElementWithoutLinksFailsWith954) {
  std::int32_t link = -1, end = -1;
  // A previous link of 0 asks for the first one. An element without links fails at once and does
  // not report a normal end.
  EXPECT_EQ(t3glesc(mh, point, 0, link, end, err), 1);
  EXPECT_EQ(err, code::kNoLink);
  EXPECT_EQ(link, 0);
}

TEST_F(Sibling, WalkGivesEveryLinkThenTheEndFlag) {
  const Id other = m.create(model::type::kPoint, 0);
  const model::LinkId a = m.link(owner, 0, point);
  const model::LinkId b = m.link(owner, 5, other);
  std::vector<std::int32_t> walked;
  std::int32_t link = 0, end = 0;
  // Bounded, so that a walk without an end flag fails instead of hanging.
  for (std::int32_t previous = 0; walked.size() <= 2; previous = link) {
    ASSERT_EQ(t3glesc(mh, owner, previous, link, end, err), 0);
    if (end == 1) break;
    walked.push_back(link);
  }
  EXPECT_EQ(walked, (std::vector<std::int32_t>{a, b}));
  EXPECT_EQ(link, 0);

  // A deleted link cannot continue the walk; 954 is only for an element without links.
  m.removeLink(a);
  // The owner still has link b, so this is a bad cursor rather than an element without links.
  EXPECT_EQ(t3glesc(mh, owner, a, link, end, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

TEST_F(Sibling, WalkWithTheLinkAsItsOwnCursor) {
  const model::LinkId a = m.link(owner, 0, point);
  const model::LinkId b = m.link(owner, 5, point);
  std::vector<std::int32_t> walked;
  std::int32_t link = 0, end = 0;
  while (walked.size() <= 2) {
    // The same variable is passed as the previous link and as the output, so the service must have
    // read the first before it writes the second. Clearing the output too early would restart the
    // walk at a.
    ASSERT_EQ(t3glesc(mh, owner, link, link, end, err), 0);
    if (end == 1) break;
    walked.push_back(link);
  }
  EXPECT_EQ(walked, (std::vector<std::int32_t>{a, b}));
}

TEST_F(Sibling, ClassSlotsWithoutALinkAreZero) {
  const Id other = m.create(model::type::kPoint, 0);
  const model::LinkId first = m.link(owner, 7, point);
  // A link of another class between the two must not take up a slot.
  m.link(owner, 8, other);
  const model::LinkId second = m.link(owner, 7, other);
  struct Slots {
    std::int32_t start, n;
    Ints targets, links;
  };
  // Slots count from 1 within the class, and a start of 0 also means the first. Start 2 with two
  // slots gives the second link and one empty slot; start 5 lies beyond the last link and gives
  // only zeros.
  for (const Slots& s :
       {Slots{0, 3, {point, other, 0}, {first, second, 0}}, Slots{1, 1, {point}, {first}},
        Slots{2, 2, {other, 0}, {second, 0}}, Slots{5, 1, {0}, {0}}}) {
    // Filled with -1, so the zeros expected in empty slots must have been written.
    Ints targets(static_cast<std::size_t>(s.n), -1), links(static_cast<std::size_t>(s.n), -1);
    ASSERT_EQ(t3grcsa(mh, owner, 7, s.start, s.n, targets.data(), links.data(), err), 0);
    EXPECT_EQ(targets, s.targets) << "start " << s.start;
    EXPECT_EQ(links, s.links) << "start " << s.start;
  }
  std::int32_t t = 0, l = 0;
  // The second service gives the same first slot for the same arguments.
  ASSERT_EQ(t3grcs3(mh, owner, 7, 0, 1, &t, &l, err), 0);
  EXPECT_EQ(l, first);
}

TEST_F(Sibling, ClassSlotsRefuseACountOutside0To1000) {
  // Large enough for the refused count as well, so the limit is tested without running past the
  // vectors.
  std::vector<std::int32_t> targets(1001), links(1001);
  EXPECT_EQ(t3grcsa(mh, owner, 7, 0, 1001, targets.data(), links.data(), err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(t3grcsa(mh, owner, 7, 0, -1, targets.data(), links.data(), err), 1);
  EXPECT_EQ(t3grcsa(mh, owner, 7, 0, 1000, targets.data(), links.data(), err), 0);
  // A count of 0 is valid and writes nothing, which is why null arrays are accepted with it.
  EXPECT_EQ(t3grcsa(mh, owner, 7, 0, 0, nullptr, nullptr, err), 0);
}

TEST_F(Sibling, AnErasedTargetReadsAsZero) {
  const Id gone = m.create(model::type::kPoint, 0);
  const model::LinkId l = m.link(owner, 0, gone);
  // Erasing the target does not remove the link. It keeps its id and its slot, and only the target
  // reads as 0.
  m.erase(gone);
  std::int32_t cls = -1, target = -1, state = -1;
  ASSERT_EQ(t3glanl(mh, owner, l, cls, target, state, err), 0);
  EXPECT_EQ(target, 0);
  std::int32_t t = -1, k = -1;
  ASSERT_EQ(t3grcsa(mh, owner, 0, 0, 1, &t, &k, err), 0);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(k, l);
}

TEST_F(Sibling, LinkStatesRepointRekeyAndMark) {
  const Id other = m.create(model::type::kPoint, 0);
  const model::LinkId l = m.link(owner, 1003 * 1000, point);
  // The keyword decides what the number after it means: an element for JELREF, a class for INFUSR,
  // a word for UPDATE. Keywords are padded to 8 characters.
  ASSERT_EQ(t3glmod(mh, owner, l, "JELREF  ", other, err), 0);
  EXPECT_EQ(m.findLink(l)->target, other);
  // The reverse lookup must follow too, or the old target would still seem to be pointed at.
  EXPECT_TRUE(m.linksTo(point).empty());
  ASSERT_EQ(t3glmod(mh, owner, l, "INFUSR  ", 1002 * 1000, err), 0);
  EXPECT_EQ(m.findLink(l)->cls, 1002 * 1000);

  // Set through the model to have a state to clear: t3glupd reads 1 now and 0 after UPDATE, while
  // the 4 passed with UPDATE comes back as the word of t3granl.
  m.setLinkStateWord(l, 1);
  std::int32_t state = 0;
  ASSERT_EQ(t3glupd(mh, owner, l, state, err), 0);
  EXPECT_EQ(state, 1);
  ASSERT_EQ(t3glmod(mh, owner, l, "UPDATE  ", 4, err), 0);
  // The state is compared with an explicit length of 8, trailing blanks included, so it does not
  // depend on a terminating zero.
  EXPECT_EQ(std::string(m.findLink(l)->state, 8), "UPDATE  ");
  ASSERT_EQ(t3glupd(mh, owner, l, state, err), 0);
  EXPECT_EQ(state, 0);
  std::int32_t cls = 0, target = 0, word = 0;
  ASSERT_EQ(t3granl(mh, owner, l, cls, target, state, word, err), 0);
  EXPECT_EQ(word, 4);
  ASSERT_EQ(t3glmod(mh, owner, l, "DESYNC  ", 0, err), 0);
  EXPECT_EQ(std::string(m.findLink(l)->state, 8), "DESYNC  ");

  // A keyword the service does not handle is refused and not ignored.
  EXPECT_EQ(t3glmod(mh, owner, l, "NOERASE ", 0, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(t3glmod(mh, owner, l, "JELREF  ", 0, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(t3glmod(mh, point, l, "UPDATE  ", 0, err), 1);  // not the holder's link
  EXPECT_EQ(err, code::kBadArgument);
}

TEST_F(Sibling, AllLinksOfAClassAsParallelStacks) {
  const Id other = m.create(model::type::kPoint, 0);
  const model::LinkId a = m.link(owner, -1201, point);
  // The same number with the other sign is another class and must stay out of the result.
  m.link(owner, 1201, other);
  const model::LinkId b = m.link(owner, -1201, other);
  std::int32_t count = 0, targets = 0, links = 0;
  ASSERT_EQ(gt3xae1(mh, owner, -1201, count, targets, links, err), 0);
  EXPECT_EQ(count, 2);
  // The two stacks run in parallel: the first target belongs to link a, the second to link b.
  EXPECT_EQ(idsOf(targets), (Ints{point, other}));
  EXPECT_EQ(idsOf(links), (Ints{a, b}));
  std::int32_t only = 0;
  ASSERT_EQ(gt3xael(mh, owner, -1201, count, only, err), 0);
  EXPECT_EQ(idsOf(only), (Ints{point, other}));

  // No match is a success with count 0 and handle 0, so there is no empty stack to release.
  ASSERT_EQ(gt3xae1(mh, owner, 46001, count, targets, links, err), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(targets, 0);
  EXPECT_EQ(links, 0);
  ASSERT_EQ(gt3xael(mh, owner, 46001, count, only, err), 0);
  EXPECT_EQ(only, 0);
}

// --- Marks ------------------------------------------------------------------------------------

TEST_F(Sibling, MarksAndRecordsAreOneFlag) {
  // A mark is stored as a record that holds no values, under the number of the mark.
  ASSERT_EQ(t3gwmk(mh, point, 108, err), 0);
  const model::DataRecord* r = m.record(point, 108);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->isFlag());

  // The other way round, a record with values counts as a set mark. Setting the mark again must
  // not replace it by an empty one.
  m.writeRecord(point, 125, stored({2}, {1.0, 2.0}));
  std::int32_t flag = 0;
  ASSERT_EQ(t3grmk(mh, point, 125, flag, err), 0);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(t3gwmk(mh, point, 125, err), 0);
  EXPECT_EQ(*m.record(point, 125), stored({2}, {1.0, 2.0}));  // kept as it was

  std::int32_t was = 0;
  ASSERT_EQ(t3gemk(mh, point, 125, was, err), 0);
  EXPECT_EQ(was, 1);
  EXPECT_EQ(m.record(point, 125), nullptr);  // the values went with it
  // Erasing a mark that is not there succeeds as well; the output tells whether there was one
  // before the call.
  ASSERT_EQ(t3gemk(mh, point, 125, was, err), 0);
  EXPECT_EQ(was, 0);
  ASSERT_EQ(t3grmk(mh, point, 125, flag, err), 0);
  EXPECT_EQ(flag, 0);
}

TEST_F(Sibling, ValuedMarkGivesIntegerOne) {
  m.writeRecord(point, 131, stored({2}));
  // A mark without a record value: it reads as set with value 0, which differs from number 129,
  // where the flag itself is 0.
  m.setMark(point, 130);
  std::int32_t flag = 0, value = -1;
  ASSERT_EQ(t3grm1(mh, point, 131, flag, value, err), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(value, 2);
  ASSERT_EQ(t3grm1(mh, point, 130, flag, value, err), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(value, 0);
  ASSERT_EQ(t3grm1(mh, point, 129, flag, value, err), 0);
  EXPECT_EQ(flag, 0);
}

TEST_F(Sibling, PassiveElementRefusesAMark) {
  m.find(point)->passive = true;
  EXPECT_EQ(t3gwmk(mh, point, 112, err), 1);
  EXPECT_EQ(err, 5);
  // The refusal must come before anything is written, so no record may have appeared.
  EXPECT_EQ(m.record(point, 112), nullptr);
  EXPECT_EQ(t3gwmk(mh, 0, 112, err), 1);
  EXPECT_EQ(err, code::kNoElement);
}

TEST_F(Sibling, MainMarkIsAValueOfItsOwn) {
  const Id sat = satellite(1201);
  m.find(sat)->mainMark = 6;
  std::int32_t value = 0;
  ASSERT_EQ(gt3rmk(mh, sat, value, err), 0);
  EXPECT_EQ(value, 6);
  ASSERT_EQ(gt3rm1(mh, sat, value, err), 0);
  EXPECT_EQ(value, 6);
  // The main mark is a field of the element, so reading it neither needs nor creates a record.
  EXPECT_TRUE(m.find(sat)->records.empty());
  // The 77 shows that gt3emk leaves the caller's word as it was; the erasure shows only in the
  // next read.
  std::int32_t word = 77;
  ASSERT_EQ(gt3emk(mh, sat, word, err), 0);
  EXPECT_EQ(word, 77);
  ASSERT_EQ(gt3rm1(mh, sat, value, err), 0);
  EXPECT_EQ(value, 0);
}

// --- Counters and version ---------------------------------------------------------------------

TEST_F(Sibling, FirstFormCountersRoundTrip) {
  // All six details differ, so two swapped or shifted entries would be noticed.
  const std::int32_t detail[6] = {1, 2, 3, 4, 5, 6};
  const std::int32_t counts[7] = {3, 1, 1, 0, 1, 0, 0};
  ASSERT_EQ(t3gmads(mh, owner, -6, 222, detail, counts, err), 0);
  std::int32_t x = 0, relation = 0, d[6] = {}, c[7] = {};
  ASSERT_EQ(t3grads(mh, owner, x, relation, d, c, err), 0);
  EXPECT_EQ(x, -6);
  EXPECT_EQ(relation, 222);
  EXPECT_TRUE(std::equal(d, d + 6, detail));
  EXPECT_TRUE(std::equal(c, c + 7, counts));
  // This reader gives no details, but it must return the same class word, relation and counts as
  // the longer one.
  std::int32_t word = 0, c1[7] = {};
  ASSERT_EQ(t3grad1(mh, owner, x, word, c1, err), 0);
  EXPECT_EQ(x, -6);
  EXPECT_EQ(word, 222);
  EXPECT_TRUE(std::equal(c1, c1 + 7, counts));
}

TEST_F(Sibling, SecondFormCarriesItsValues) {
  // The first detail is the number of values that go with the call, here 1, matching the single
  // entry in values.
  const std::int32_t detail[6] = {1, 0, 0, 0, 0, 0};
  const std::int32_t counts[7] = {1, 0, 1, 0, 0, 0, 0};
  const double values[1] = {0.25};
  ASSERT_EQ(t3gmad1(mh, owner, -3, -1, detail, values, counts, err), 0);
  std::int32_t x = 0, relation = 0, d[6] = {}, c[7] = {};
  // Six slots, the most a record can hold. Those past the number held keep their -1.
  double v[6] = {-1, -1, -1, -1, -1, -1};
  ASSERT_EQ(t3grad2(mh, owner, x, relation, d, v, c, err), 0);
  EXPECT_EQ(x, -3);
  EXPECT_EQ(relation, -1);
  EXPECT_EQ(d[0], 1);
  EXPECT_EQ(v[0], 0.25);
  EXPECT_EQ(v[1], -1);  // only the values held are written
  EXPECT_TRUE(std::equal(c, c + 7, counts));

  // A first-form write keeps the values.
  const std::int32_t more[7] = {2, 0, 2, 0, 0, 0, 0};
  // The first form has no argument for values, so it must leave the stored ones alone while it
  // replaces the counts: c[0] goes from 1 to 2 and v[0] stays 0.25.
  ASSERT_EQ(t3gmads(mh, owner, -3, -1, detail, more, err), 0);
  ASSERT_EQ(t3grad2(mh, owner, x, relation, d, v, c, err), 0);
  EXPECT_EQ(v[0], 0.25);
  EXPECT_EQ(c[0], 2);
}

TEST_F(Sibling, SecondFormHoldsAtMostSixValues) {
  const std::int32_t counts[7] = {};
  const double values[7] = {1, 2, 3, 4, 5, 6, 7};
  // The number 7 in the first detail is refused although seven values are really there; with 6 the
  // same array is accepted.
  const std::int32_t seven[6] = {7, 0, 0, 0, 0, 0};
  EXPECT_EQ(t3gmad1(mh, owner, -3, -1, seven, values, counts, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  const std::int32_t six[6] = {6, 0, 0, 0, 0, 0};
  EXPECT_EQ(t3gmad1(mh, owner, -3, -1, six, values, counts, err), 0);
  // With 0 values the pointer is not needed and may be null. The six values stored just before are
  // dropped, in contrast to a first-form write, which keeps them.
  const std::int32_t none[6] = {0, 0, 0, 0, 0, 0};
  EXPECT_EQ(t3gmad1(mh, owner, 3, -1, none, nullptr, counts, err), 0);
  EXPECT_TRUE(ownerElement().sibling().counters.values.empty());
}

TEST_F(Sibling, CountersBelongToTolerancingElements) {
  std::int32_t x = 0, relation = 0, d[6] = {}, c[7] = {};
  // The point is alive but of the wrong type, hence kBadArgument; an id with no element behind it
  // gives kNoElement.
  EXPECT_EQ(t3grads(mh, point, x, relation, d, c, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(t3grads(mh, 9999, x, relation, d, c, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  // The older tolerancing type carries counters too, so the type check has to accept both.
  const Id old = m.create(model::type::kTolerancingOld, gdt::kind::kPatt);
  EXPECT_EQ(t3grads(mh, old, x, relation, d, c, err), 0);
}

TEST_F(Sibling, VersionStampSetsTheLevelGiven) {
  std::int32_t level = 0;
  ASSERT_EQ(t3grver(mh, owner, level, err), 0);
  // An element that has not been stamped is at level 1.
  EXPECT_EQ(level, 1);
  // The order goes up and down on purpose: 3 after 7 shows that the stamp is stored as given and
  // not as a maximum.
  for (std::int32_t stamp : {7, 3, 8}) {
    ASSERT_EQ(t3gwver(mh, owner, stamp, err), 0);
    ASSERT_EQ(t3grver(mh, owner, level, err), 0);
    EXPECT_EQ(level, stamp);  // a lower stamp lowers it
  }
  for (std::int32_t bad : {0, 9}) {
    EXPECT_EQ(t3gwver(mh, owner, bad, err), 1);
    EXPECT_EQ(err, code::kBadArgument);
  }
  const Id set = m.create(model::type::kSet, 0);
  EXPECT_EQ(t3gwver(mh, set, 7, err), 0);
}

// --- Relations --------------------------------------------------------------------------------

TEST_F(Sibling, PointedSetAsSetOrFromPlainLinks) {
  const Id f = m.create(model::type::kSolidFace, 0);
  const Id g = m.create(model::type::kSolidFace, 0);
  // Given against the order of creation, so the result shows that the order of the set is kept and
  // nothing is sorted.
  m.setPointedSet(owner, {g, f});
  std::int32_t word = 2, count = 0, stack = 0;
  ASSERT_EQ(gt3rps(mh, owner, word, count, stack, err), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(idsOf(stack), (Ints{g, f}));
  EXPECT_EQ(word, 0);  // the sibling's word, whatever the caller's variable held
  m.find(owner)->sibling().answers.pointedSetWord = 5;
  ASSERT_EQ(gt3rps(mh, owner, word, count, stack, err), 0);
  EXPECT_EQ(word, 5);

  // This element has no PointedSet, so its links of class 0 stand in for one, in the order made.
  // The link of class 46001 in between does not count.
  const Id derived = m.create(model::type::kTolerancing, gdt::kind::kTtrs);
  m.link(derived, 0, f);
  m.link(derived, 46001, point);
  m.link(derived, 0, g);
  ASSERT_EQ(gt3rps(mh, derived, word, count, stack, err), 0);
  EXPECT_EQ(idsOf(stack), (Ints{f, g}));

  // Unlike gt3rcs, which leaves an erased component out, this service puts 0 in its place: {g, f}
  // becomes {0, f} and the count of positions stays.
  m.erase(g);
  ASSERT_EQ(gt3rps(mh, owner, word, count, stack, err), 0);
  EXPECT_EQ(idsOf(stack), (Ints{0, f}));  // positions kept

  ASSERT_EQ(gt3rps(mh, point, word, count, stack, err), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(stack, 0);
}

TEST_F(Sibling, TolerancingElementsPointingAtElements) {
  const Id a = m.create(model::type::kSolidFace, 0);
  const Id b = m.create(model::type::kSolidFace, 0);
  const Id c = m.create(model::type::kSolidFace, 0);
  // t2 is made before t1 so that creation order differs from the order in which the elements a and
  // b lead to them.
  const Id t2 = m.create(model::type::kTolerancing, gdt::kind::kSing);
  const Id t1 = m.create(model::type::kTolerancingOld, gdt::kind::kTtrs);
  // It points at a just as t1 does, but is not a tolerancing element and so must not be found.
  const Id annotation = m.create(model::type::kAnnotation, 0);
  const Id fromLinks = m.create(model::type::kTolerancing, gdt::kind::kSing);
  m.setPointedSet(t1, {a, b});
  m.setPointedSet(t2, {b});
  m.setPointedSet(annotation, {a});
  m.link(fromLinks, 0, c);
  struct Query {
    Ints elements;
    std::int32_t selector;
    Ints records;
  };
  // Selectors 0 and 1 take a record that points at one of the elements, and 20 and 21 only a
  // record that points at all. For {a, b} selector 1 gives t2 and t1, each once although t1 holds
  // both; selector 20 gives t1 alone. A 0 in the list is skipped, and fromLinks is found through
  // its class 0 link.
  for (const Query& q : {Query{{a, b}, 1, {t2, t1}}, Query{{b}, 0, {t2, t1}},
                         Query{{a, 0}, 21, {t1}}, Query{{a, b}, 20, {t1}}, Query{{b, c}, 20, {}},
                         Query{{c}, 3, {fromLinks}}, Query{{point}, 1, {}}}) {
    const std::int32_t given = stackOf(q.elements);
    std::int32_t count = -1, records = -1;
    ASSERT_EQ(gt3rsp(mh, given, q.selector, count, records, err), 0);
    EXPECT_EQ(idsOf(records), q.records) << "selector " << q.selector;
    EXPECT_EQ(count, static_cast<std::int32_t>(q.records.size()));
    if (q.records.empty()) {
      EXPECT_EQ(records, 0);
    }
    EXPECT_EQ(idsOf(given), q.elements);  // only read
  }
  std::int32_t count = 0, records = 0;
  // Selector 2 is not known. The stack is valid, so the selector alone causes the refusal; below
  // it is the handle that names no stack.
  EXPECT_EQ(gt3rsp(mh, stackOf({a}), 2, count, records, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(gt3rsp(mh, 4711, 1, count, records, err), 1);
  EXPECT_EQ(err, code::kBadHandle);
}

// A list refused part way through, after records were found, leaves no stack behind.
TEST_F(Sibling, Gt3rspRefusedPartWayLeavesNoStack) {
  const Id a = m.create(model::type::kSolidFace, 0);
  const Id t = m.create(model::type::kTolerancing, gdt::kind::kSing);
  m.setPointedSet(t, {a});
  for (const std::int32_t selector : {1, 20}) {
    SCOPED_TRACE(selector);
    // The first element leads to a record, and only the second turns out not to exist, so the
    // failure comes after the service has begun to collect.
    const std::int32_t given = stackOf({a, 4711});
    // Read after the input stack was made, so that stack is part of the count and an extra one can
    // only be the service's own.
    const std::int32_t stacks = host.ledger().stacks;
    std::int32_t count = -1, records = -1;
    EXPECT_EQ(gt3rsp(mh, given, selector, count, records, err), 1);
    EXPECT_EQ(err, code::kNoElement);
    EXPECT_EQ(records, 0);
    EXPECT_EQ(host.ledger().stacks, stacks);
  }
}

TEST_F(Sibling, ClassificationAsTheModelHoldsIt) {
  // The six values are returned in the order in which they were set; the two zeros and the
  // negative word come back unchanged.
  m.setClassification(point, {6, 30, 1, 123, 0, -2});
  std::int32_t cls = 0, kase = 0, flag = 0, code = 0, work = 0, countWord = 0;
  ASSERT_EQ(gt3rc1(mh, point, cls, kase, flag, code, work, countWord, err), 0);
  EXPECT_EQ(std::vector<std::int32_t>({cls, kase, flag, code, work, countWord}),
            (std::vector<std::int32_t>{6, 30, 1, 123, 0, -2}));
}

class SatellitesByType : public Sibling {
 protected:
  // The satellites are made out of order, 1003 before 1001 and 1211 before 1201, so that a result
  // in creation order would fail the tests.
  Id d1003 = tolerance(1003, stored({}, {1.0}));
  Id d1001 = tolerance(1001, stored({}, {}, {"A"}));
  Id d1002 = satellite(1002);
  Id d1062 = satellite(1062);
  Id d1181 = satellite(1181);
  Id t1211 = tolerance(1211, stored({1, 0}, {0.1}));
  Id t1201 = tolerance(1201, stored({3, 0}, {0.1}));
  Id other = m.createApplication(owner, "OTHER.SAT", 1221, 3);  // no ToleranceSatellite

  Ints select(std::int32_t type, std::int32_t selection) {
    std::int32_t count = -1, list = -1;
    // The 1 before the outputs asks for the list; 0 would give the count alone.
    EXPECT_EQ(gt3rts(mh, owner, type, selection, 1, count, list, err), 0);
    // idsOf reads the stack without releasing it, so the handle can be read a second time for the
    // return value.
    EXPECT_EQ(count, static_cast<std::int32_t>(idsOf(list).size()));
    return idsOf(list);
  }
};

TEST_F(SatellitesByType, SelectsBySubtypeInSlotOrder) {
  // Selection 0 takes every subtype of the type. The application OTHER.SAT is no satellite of this
  // kind and does not appear for type 2 below, although its number 1221 lies in that range.
  EXPECT_EQ(select(1, 0), (Ints{d1001, d1002, d1003, d1062, d1181}));
  EXPECT_EQ(select(1, 111), (Ints{d1002, d1003}));
  EXPECT_EQ(select(1, 112), (Ints{d1062}));
  // Selection 10 is a group: it covers datums that read as subtype 1 and, as the next test shows,
  // those that read as 11.
  EXPECT_EQ(select(1, 10), (Ints{d1001}));
  EXPECT_EQ(select(1, 2), (Ints{d1181}));
  EXPECT_EQ(select(2, 0), (Ints{t1201, t1211}));
  // The subtype is the first stored integer, which is 3 for 1201 and 1 for 1211.
  EXPECT_EQ(select(2, 3), (Ints{t1201}));
  EXPECT_EQ(select(4, 0), Ints{});
}

TEST_F(SatellitesByType, SubtypeFollowsTheReader) {
  // The class word changes how 1001 is read while its record stays the same. Selection 1 no longer
  // finds it, selection 11 does, and the group 10 finds it either way.
  ownerElement().sibling().counters.classWord = 7;  // TargetOwnerCondition: 1001 reads as 11
  EXPECT_EQ(select(1, 10), (Ints{d1001}));
  EXPECT_EQ(select(1, 11), (Ints{d1001}));
  EXPECT_EQ(select(1, 1), Ints{});
}

TEST_F(SatellitesByType, CountOnlyGivesNoList) {
  std::int32_t count = 0, list = -1;
  // The list output is cleared to 0 even when no list was asked for.
  ASSERT_EQ(gt3rts(mh, owner, 1, 111, 0, count, list, err), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list, 0);
  // A list is asked for here, but nothing matches: the handle is 0 and not that of an empty stack.
  ASSERT_EQ(gt3rts(mh, owner, 3, 0, 1, count, list, err), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, 0);
  // Types end at 6. The number is refused even when only a count is wanted, so 0 satellites and an
  // invalid type stay distinct.
  EXPECT_EQ(gt3rts(mh, owner, 7, 0, 0, count, list, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

// --- Declarations -----------------------------------------------------------------------------

TEST_F(Sibling, DeclarationByItsSixtyFourCharacterKey) {
  host.declarations["ZORDRAW.VXR.DATUM.NO_AUTONUMBER"] = 1;
  // The host holds the declaration under the bare name, while the service receives a text of fixed
  // length 64.
  gdt::FixedText<64> key("ZORDRAW.VXR.DATUM.NO_AUTONUMBER");
  std::int32_t flag = -1;
  t3gqdec(key, flag);
  EXPECT_EQ(flag, 1);
  // This key was not declared. The flag still holds the 1 from the first query, so the 0 expected
  // below must have been written.
  key.assign("ZORDRAW.VXR.QOX.SPECIFICITIES");
  t3gqdec(key, flag);
  EXPECT_EQ(flag, 0);
}

}  // namespace
}  // namespace minihost::svc
