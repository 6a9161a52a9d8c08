// The WarningList routines, called by name through the binder: warnings appended and removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

// What a failed call is expected to leave in its error argument: 18151 for refused input, 4 when a
// stack cannot be released, 18100 for other host failures. Host code 7 is the exception: a removal
// hands it on as it came.
constexpr Code kInternal = 18100, kBadArgument = 18151, kReleaseFailed = 4, kPassed = 7;
// A host failure code unlike the ones above, so a test can tell a code that was translated on the
// way out from one that was passed through.
constexpr std::int32_t kInjected = 9999;
constexpr std::size_t kText = 80;

// One warning as a caller gives it; the length of each text is its size.
struct W {
  std::int32_t code = 0;
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::vector<std::string> texts;
};

using Handles = std::array<std::int32_t, 6>;
using Counts = std::array<std::int32_t, 3>;

// What the six stacks of a list hold, item by item (texts as their 80 characters).
struct Stacks {
  // The fields follow the handle order, index 0 to 5. Codes and counts have one item per warning;
  // the values of all warnings are pooled in the other four and can be divided up again only by
  // adding up the counts. In kList the second warning has counts (2,4,0), so its integers start
  // after the first warning's two.
  std::vector<std::int32_t> codes;
  std::vector<Counts> counts;
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::vector<std::string> texts;
  std::vector<std::int32_t> lengths;
  // Member-wise equality lets one EXPECT_EQ compare a whole list, order of items included.
  friend bool operator==(const Stacks&, const Stacks&) = default;
};

// gtest prints a failed comparison with this operator.
std::ostream& operator<<(std::ostream& os, const Stacks& s) {
  os << "codes";
  for (auto c : s.codes) os << " " << c;
  os << "; counts";
  for (auto c : s.counts) os << " (" << c[0] << "," << c[1] << "," << c[2] << ")";
  os << "; ints";
  for (auto v : s.ints) os << " " << v;
  os << "; reals";
  for (auto v : s.reals) os << " " << v;
  os << "; texts";
  // Trailing blanks are cut for printing. For a text of blanks alone, find_last_not_of gives npos,
  // and npos + 1 wraps to 0, so the brackets stay empty.
  for (const auto& t : s.texts) os << " [" << t.substr(0, t.find_last_not_of(' ') + 1) << "]";
  os << "; lengths";
  for (auto v : s.lengths) os << " " << v;
  return os;
}

// The text must not exceed 80 characters: the subtraction is unsigned, so a longer one would wrap
// to a huge count and the string constructor would throw.
std::string padded(const std::string& t) { return t + std::string(kText - t.size(), ' '); }

// The stacks a list of these warnings is, in the documented layout.
Stacks layout(const std::vector<W>& ws) {
  Stacks s;
  for (const W& w : ws) {
    s.codes.push_back(w.code);
    // The three counts are in the order integers, reals, texts. A warning without values still
    // gets its (0,0,0), which keeps codes and counts equally long.
    s.counts.push_back({static_cast<std::int32_t>(w.ints.size()),
                        static_cast<std::int32_t>(w.reals.size()),
                        static_cast<std::int32_t>(w.texts.size())});
    s.ints.insert(s.ints.end(), w.ints.begin(), w.ints.end());
    s.reals.insert(s.reals.end(), w.reals.begin(), w.reals.end());
    for (const std::string& t : w.texts) {
      s.texts.push_back(padded(t));
      // The length before padding is kept, because the blanks added above cannot be told from
      // blanks that belong to the text.
      s.lengths.push_back(static_cast<std::int32_t>(t.size()));
    }
  }
  return s;
}

// Which of the six stacks exist for a list of these warnings: each is made on first need.
std::array<bool, 6> made(const std::vector<W>& ws) {
  // Codes and counts exist as soon as there is one warning; a value stack exists only if some
  // warning has a value of that kind. For the first warning of kList alone, the result is true
  // four times, then false for texts and lengths.
  const Stacks s = layout(ws);
  return {!s.codes.empty(), !s.counts.empty(), !s.ints.empty(),
          !s.reals.empty(), !s.texts.empty(),  !s.lengths.empty()};
}

std::array<bool, 6> nonZero(const Handles& h) {
  std::array<bool, 6> out{};
  for (std::size_t i = 0; i < 6; ++i) out[i] = h[i] != 0;
  return out;
}

// A list 18113, 18149, 18113, 18113, 18122, each with values of its own.
const std::vector<W> kList = {
    {18113, {1, 2}, {0.1, 0.2}, {}},      {18149, {3, 4}, {1.0, 2.0, 3.0, 4.0}, {}},
    {18113, {5, 6}, {0.5, 0.6}, {}},      {18113, {7, 8}, {0.7, 0.8}, {}},
    {18122, {9}, {}, {"REFERENCE TEXT"}},
};

// The fixture keeps two routes to a list apart. append() and remove() call the routines under
// test, while build(), read() and raw() work on the host's stacks directly, so an error in one
// routine is not hidden by the other. The handles in `h` are passed by reference and may be
// changed by a call.
class WarningList : public HostTest {
 protected:
  // Appends `w` through T3GAWRN, its texts in fields of `declared` characters.
  int append(const W& w, Handles& h, std::int32_t& e, std::int32_t declared = 80) {
    std::string fields;
    std::vector<std::int32_t> lengths;
    for (const std::string& t : w.texts) {
      // The texts lie end to end in fields of equal width, padded with blanks. `declared` must be
      // at least the longest text, or the unsigned subtraction wraps. With 16 declared, "SHORT"
      // gets 11 blanks.
      fields += t + std::string(static_cast<std::size_t>(declared) - t.size(), ' ');
      lengths.push_back(static_cast<std::int32_t>(t.size()));
    }
    const auto nInt = static_cast<std::int32_t>(w.ints.size());
    const auto nReal = static_cast<std::int32_t>(w.reals.size());
    const auto nText = static_cast<std::int32_t>(w.texts.size());
    // With no texts the field buffer is empty, so a single blank stands in as the text argument;
    // nText is 0 then.
    const TextIn texts = nText > 0 ? TextIn{fields.data(), declared} : TextIn{" ", 1};
    return module().call<exp::T3GAWRN>(w.code, nInt, w.ints.data(), nReal, w.reals.data(), nText,
                                       texts, lengths.data(), h[0], h[1], h[2], h[3], h[4], h[5],
                                       e);
  }
  // Occurrences count from 1 among the warnings with this code, and 0 takes all of them out. When
  // something is removed, the handles come back naming newly built stacks, or 0 where nothing is
  // left, and the old stacks are released.
  int remove(std::int32_t code, std::int32_t occurrence, Handles& h, std::int32_t& e) {
    return module().call<exp::T3GEWRN>(code, occurrence, h[0], h[1], h[2], h[3], h[4], h[5], e);
  }

  // A list made by the host itself, as a caller holds one.
  Handles build(const std::vector<W>& ws) {
    const Stacks s = layout(ws);
    Handles h{};
    // Makes one stack and copies `n` items of `size` bytes into it. An empty one is not made and
    // its handle stays 0, the same rule that made() expects of the routines.
    const auto fill = [&](std::size_t at, std::int32_t size, const void* data, std::size_t n) {
      if (n == 0) return;
      h[at] = host().newStack(size);
      const auto* p = static_cast<const std::uint8_t*>(data);
      host().stack(h[at])->bytes.assign(p, p + n * static_cast<std::size_t>(size));
    };
    // Separate strings are not contiguous in memory, so the padded texts are joined into one run
    // of 80-byte items before the copy.
    std::string texts;
    for (const std::string& t : s.texts) texts += t;
    fill(0, 4, s.codes.data(), s.codes.size());
    // One item is a whole Counts triple: three 4-byte integers, 12 bytes.
    fill(1, 12, s.counts.data(), s.counts.size());
    fill(2, 4, s.ints.data(), s.ints.size());
    fill(3, 8, s.reals.data(), s.reals.size());
    fill(4, 80, texts.data(), s.texts.size());
    fill(5, 4, s.lengths.data(), s.lengths.size());
    return h;
  }

  // What the list's stacks hold; a handle that names no live stack reads as empty.
  Stacks read(const Handles& h) {
    Stacks s;
    // Visits the items of one stack after checking its item size. The size expectation does not
    // stop the test, so the return after it is needed: the callbacks copy fixed widths and would
    // read past or across items of another size.
    const auto each = [&](std::size_t at, std::int32_t size, auto&& add) {
      const minihost::WorkStack* st = h[at] != 0 ? host().stack(h[at]) : nullptr;
      if (!st) return;
      EXPECT_EQ(st->itemSize, size) << "stack " << at + 1;
      if (st->itemSize != size) return;
      // The host numbers stack items from 1, so the last index is count() itself.
      for (std::int32_t i = 1; i <= st->count(); ++i) add(st->item(i));
    };
    each(0, 4, [&](const std::uint8_t* p) { s.codes.push_back(word(p)); });
    each(1, 12, [&](const std::uint8_t* p) {
      Counts c;
      std::memcpy(c.data(), p, 12);
      s.counts.push_back(c);
    });
    each(2, 4, [&](const std::uint8_t* p) { s.ints.push_back(word(p)); });
    each(3, 8, [&](const std::uint8_t* p) {
      double d;
      std::memcpy(&d, p, 8);
      s.reals.push_back(d);
    });
    each(4, 80, [&](const std::uint8_t* p) {
      s.texts.emplace_back(reinterpret_cast<const char*>(p), kText);
    });
    each(5, 4, [&](const std::uint8_t* p) { s.lengths.push_back(word(p)); });
    return s;
  }

  // Each stack's item size and bytes, whatever the stacks are.
  using Raw = std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>>;
  // Used where handles have been swapped or doubled on purpose, since read() would report the item
  // sizes as failures. A handle of 0 or of no live stack still gives an entry, (0, empty), so
  // positions keep matching the handles.
  Raw raw(const Handles& h) {
    Raw out;
    for (std::int32_t s : h) {
      const minihost::WorkStack* st = s != 0 ? host().stack(s) : nullptr;
      out.emplace_back(st ? st->itemSize : 0, st ? st->bytes : std::vector<std::uint8_t>{});
    }
    return out;
  }
  // A handle of 0 is acceptable here; a nonzero one must name a stack the host still has.
  bool live(const Handles& h) {
    return std::all_of(h.begin(), h.end(),
                       [&](std::int32_t s) { return s == 0 || host().stack(s) != nullptr; });
  }
  void release(const Handles& h) {
    for (std::int32_t s : h)
      if (s != 0) host().freeStack(s);
  }

  static std::int32_t word(const std::uint8_t* p) {
    std::int32_t v;
    // Copying the bytes avoids assuming that an item in a byte buffer is aligned for an integer.
    std::memcpy(&v, p, 4);
    return v;
  }

  // Starts at a value no test expects, so a first call that leaves the argument unwritten shows
  // up.
  std::int32_t err = -1;
};

// The list grows from six zero handles, and the whole of it is compared after each step, so damage
// to earlier warnings is seen as well. The first step makes four stacks, the second adds those for
// texts and lengths, and from then on no handle may change.
TEST_F(WarningList, AppendedWarningsFillTheStacksTheyNeed) {
  const std::vector<W> steps = {
      {18113, {11, 12}, {1.5, 2.5, 3.5, 4.5}, {}},  // two integers, four reals, no text
      {18191, {}, {}, {"OWNER-7"}},
      {18112, {}, {}, {}},
      {18122, {3}, {}, {"A TEXT OF EXACTLY EIGHTY CHARACTERS.............................END"}},
      {18113, {-1, 0}, {-0.25, 1e9}, {}},
  };
  markLedger();
  Handles h{};
  std::vector<W> sofar;
  for (const W& w : steps) {
    // Taken before the call because append() may write all six handles.
    const Handles before = h;
    ASSERT_EQ(append(w, h, err), 0) << w.code;
    EXPECT_EQ(err, 0);
    sofar.push_back(w);
    EXPECT_EQ(read(h), layout(sofar)) << "after " << sofar.size() << " warnings";
    EXPECT_EQ(nonZero(h), made(sofar)) << "after " << sofar.size() << " warnings";
    for (std::size_t i = 0; i < 6; ++i)
      if (before[i] != 0) {
        EXPECT_EQ(h[i], before[i]) << "a stack that exists stays";
      }
  }
  release(h);
  expectBalanced("the caller owns the six stacks and nothing else");
}

// The caller's field width is 16 here, but the stored items must still be 80 wide. The second text
// fills its field completely, so there is no blank to mark its end, and the two lengths must come
// back as 5 and 16.
TEST_F(WarningList, TextsOfAnyDeclaredLengthBecomeEightyCharacterItems) {
  Handles h{};
  ASSERT_EQ(append({18191, {}, {}, {"SHORT", "SIXTEEN CHARS..."}}, h, err, 16), 0);
  EXPECT_EQ(read(h).texts, (std::vector<std::string>{padded("SHORT"), padded("SIXTEEN CHARS...")}));
  EXPECT_EQ(read(h).lengths, (std::vector<std::int32_t>{5, 16}));
  release(h);
}

// The work-stack calls of an append, in order: each missing stack made where its step makes it
// (the text stack and the length stack together, before the first text), each existing one it
// pushes onto asked once for its item size, then the pushes.
TEST_F(WarningList, AnAppendMakesTheStepsStackCallsOnly) {
  // One integer, one real and two texts make eight pushes in all three cases: code, counts,
  // integer, real, two texts, two lengths. What varies is how the six stacks are obtained: gusini
  // for one that is missing, gusinf for one that exists.
  const W warning{18122, {9}, {1.5}, {"AB", "CD"}};
  struct Case {
    const char* what;
    std::vector<W> list;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"an empty list",
       {},
       {"gusini", "guspus", "gusini", "guspus", "gusini", "guspus", "gusini", "guspus", "gusini",
        "gusini", "guspus", "guspus", "guspus", "guspus"}},
      {"a list with all six stacks",
       kList,
       {"gusinf", "gusinf", "gusinf", "gusinf", "gusinf", "gusinf", "guspus", "guspus", "guspus",
        "guspus", "guspus", "guspus", "guspus", "guspus"}},
      {"a list without values: the value stacks made",
       {{18112, {}, {}, {}}},
       {"gusinf", "gusinf", "guspus", "guspus", "gusini", "guspus", "gusini", "guspus", "gusini",
        "gusini", "guspus", "guspus", "guspus", "guspus"}},
  };
  for (const Case& c : cases) {
    Handles h = build(c.list);
    // Cleared after the list is built, so that the log covers the append alone.
    log().clear();
    ASSERT_EQ(append(warning, h, err), 0) << c.what;
    std::vector<std::string> calls;
    for (const std::string& name : log().names())
      if (name.starts_with("gus")) calls.push_back(name);
    EXPECT_EQ(calls, c.calls) << c.what;
    std::vector<W> all = c.list;
    all.push_back(warning);
    EXPECT_EQ(read(h), layout(all)) << c.what;
    release(h);
  }
}

struct RemoveCase {
  const char* what;
  std::vector<W> list;
  std::int32_t code, occurrence;
  std::vector<W> left;
};

// The values in kList differ from warning to warning, so a slice cut at the wrong offset shows in
// the comparison. Code 18113 stands at indices 0, 2 and 3; occurrence 2 is therefore l[2], and
// occurrence 4 matches nothing, which is a success with the list unchanged.
TEST_F(WarningList, RemovedWarningsLeaveTheOthersWithTheirOwnValues) {
  const std::vector<W>& l = kList;
  const RemoveCase cases[] = {
      {"occurrence 2", l, 18113, 2, {l[0], l[1], l[3], l[4]}},
      {"occurrence 0: every one", l, 18113, 0, {l[1], l[4]}},
      {"occurrence 1", l, 18113, 1, {l[1], l[2], l[3], l[4]}},
      {"occurrence 3, the last one", l, 18113, 3, {l[0], l[1], l[2], l[4]}},
      {"occurrence 4 of three", l, 18113, 4, l},
      {"the one warning with texts", l, 18122, 0, {l[0], l[1], l[2], l[3]}},
      {"a code not in the list", l, 18198, 0, l},
      {"the only warning", {l[4]}, 18122, 1, {}},
      {"an empty list", {}, 18113, 0, {}},
  };
  for (const RemoveCase& c : cases) {
    markLedger();
    Handles h = build(c.list);
    const Handles given = h;
    ASSERT_EQ(remove(c.code, c.occurrence, h, err), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(read(h), layout(c.left)) << c.what;
    // A stack whose last item goes must end as handle 0, not as an empty stack: removing the one
    // warning with texts clears handles 4 and 5, and removing the only warning clears all six.
    EXPECT_EQ(nonZero(h), made(c.left)) << c.what;
    // With no warning of that code, or no list, the routine must hand back the very same stacks,
    // not equal copies.
    if (c.code == 18198 || c.list.empty()) {
      EXPECT_EQ(h, given) << c.what << ": the same stacks";
    }
    release(h);
    expectBalanced(c.what);  // the old stacks released
  }
}

// A call refused as bad input: the list stays as it was, handles and items.
struct BadCase {
  const char* what;
  std::function<void(Handles&)> spoil;  // the list made bad, where the input is not
  std::function<int(Handles&, std::int32_t&)> call;
};

TEST_F(WarningList, BadInputIsRefusedWith18151AndNothingPushed) {
  // Builds a call with chosen text lengths and field width. The returned closure copies its
  // parameters because it is run later, from the table of cases.
  const auto appendTexts = [this](std::int32_t declared, std::vector<std::int32_t> lengths) {
    return [=, this](Handles& h, std::int32_t& e) {
      const std::int32_t one = 1, nText = static_cast<std::int32_t>(lengths.size());
      const std::string fields(static_cast<std::size_t>(declared) * lengths.size(), 'X');
      return module().call<exp::T3GAWRN>(18122, one, &one, 0, nullptr, nText,
                                         TextIn{fields.data(), declared}, lengths.data(), h[0],
                                         h[1], h[2], h[3], h[4], h[5], e);
    };
  };
  // The arrays here are real ones, so a negative count is the only thing wrong with the call.
  const auto counts = [this](std::int32_t nInt, std::int32_t nReal, std::int32_t nText) {
    return [=, this](Handles& h, std::int32_t& e) {
      const std::int32_t ints[2] = {1, 2}, lengths[2] = {1, 1};
      const double reals[2] = {1.0, 2.0};
      return module().call<exp::T3GAWRN>(18113, nInt, ints, nReal, reals, nText, TextIn{"AB"},
                                         lengths, h[0], h[1], h[2], h[3], h[4], h[5], e);
    };
  };
  const auto appendOne = [this](Handles& h, std::int32_t& e) {
    return append({18113, {1, 2}, {0.5, 0.5}, {}}, h, e);
  };
  const auto removeOne = [this](std::int32_t occurrence) {
    return [=, this](Handles& h, std::int32_t& e) { return remove(18113, occurrence, h, e); };
  };
  const auto none = [](Handles&) {};
  const BadCase cases[] = {
      {"T3GAWRN: a negative integer count", none, counts(-1, 0, 0)},
      {"T3GAWRN: a negative real count", none, counts(0, -1, 0)},
      {"T3GAWRN: a negative text count", none, counts(0, 0, -1)},
      {"T3GAWRN: a text length of 81", none, appendTexts(80, {81})},
      {"T3GAWRN: a negative text length", none, appendTexts(80, {4, -1})},
      {"T3GAWRN: text fields longer than 80", none, appendTexts(81, {4})},
      {"T3GAWRN: values without their array", none,
       [this](Handles& h, std::int32_t& e) {
         return module().call<exp::T3GAWRN>(18113, 2, nullptr, 0, nullptr, 0, TextIn{" "}, nullptr,
                                            h[0], h[1], h[2], h[3], h[4], h[5], e);
       }},
      {"T3GAWRN: two stacks under one handle", [](Handles& h) { h[5] = h[2]; }, appendOne},
      {"T3GAWRN: a code stack of another item size", [](Handles& h) { std::swap(h[0], h[1]); },
       appendOne},
      {"T3GEWRN: a negative occurrence", none, removeOne(-1)},
      {"T3GEWRN: two stacks under one handle", [](Handles& h) { h[5] = h[0]; }, removeOne(0)},
      {"T3GEWRN: a value stack of another item size", [](Handles& h) { std::swap(h[2], h[3]); },
       removeOne(0)},
      {"T3GEWRN: counts that promise more integers than there are",
       [this](Handles& h) { host().stack(h[2])->bytes.resize(4 * 8); }, removeOne(1)},
      {"T3GEWRN: integers the counts do not account for",
       [this](Handles& h) { host().stack(h[2])->bytes.resize(4 * 10, 0); }, removeOne(1)},
      {"T3GEWRN: fewer counts than codes",
       [this](Handles& h) { host().stack(h[1])->bytes.resize(12 * 4); }, removeOne(1)},
  };
  for (const BadCase& c : cases) {
    const Handles built = build(kList);
    // The untouched copy in `built` is kept for the release at the end: after `spoil` one handle
    // can appear twice and another be lost from `h`.
    Handles h = built;
    c.spoil(h);
    const Handles given = h;
    const auto before = raw(h);
    // Marked after the list is built and checked before it is released, so the balance covers the
    // refused call alone.
    markLedger();
    EXPECT_EQ(c.call(h, err), 1) << c.what;
    EXPECT_EQ(err, kBadArgument) << c.what;
    EXPECT_EQ(h, given) << c.what;
    EXPECT_TRUE(raw(h) == before) << c.what;
    expectBalanced(c.what);
    release(built);
  }
}

TEST_F(WarningList, AFailedAppendReleasesTheWholeList) {
  markLedger();
  Handles h = build(kList);
  // The third push fails after two have gone through, when the list is already partly extended.
  // The append does not undo them: it gives up the whole list, so the caller ends with zero
  // handles and must not expect the old warnings back.
  host().faults().failCall("guspus", 3, kInjected);
  EXPECT_EQ(append({18113, {1, 2}, {3.0, 4.0}, {}}, h, err), 1);
  EXPECT_EQ(err, kInternal);
  EXPECT_EQ(h, Handles{});
  const auto* report = log().last("asftier");
  ASSERT_NE(report, nullptr);
  // The compared part is exactly the 28 characters of the fixed text; whatever follows in the
  // message is left open.
  EXPECT_EQ(report->message.substr(0, 28), "INTERNAL ERROR (TOLERANCING)");
  ASSERT_NE(log().last("asilerr"), nullptr);
  // The host's own code goes into the log entry, while the caller sees 18100.
  EXPECT_EQ(log().last("asilerr")->code, kInjected);
  expectBalanced("all six stacks released");

  // A release that fails too: code 4, the handles 0 all the same.
  h = build(kList);
  const Handles given = h;
  host().faults().failCall("guspus", 1, kInjected);
  // Both faults hit one call: the first push fails, then the second release of the clean-up. Code
  // 4 takes the place of 18100.
  host().faults().failCall("gusend", 2, kInjected);
  EXPECT_EQ(append({18113, {1, 2}, {3.0, 4.0}, {}}, h, err), 1);
  EXPECT_EQ(err, kReleaseFailed);
  EXPECT_EQ(h, Handles{});
  EXPECT_EQ(host().stack(given[0]), nullptr);
  ASSERT_NE(host().stack(given[1]), nullptr);  // the one the host refused to release
  // The test frees the refused stack itself. The balance after it then shows that the clean-up
  // went on past the refusal and released the other five.
  host().freeStack(given[1]);
  expectBalanced();
}

// Unlike an append, a removal builds new stacks beside the old ones, so a failure before the
// exchange costs the caller nothing. The cases fail reads of the old list as well as the making
// and filling of the new one.
TEST_F(WarningList, AFailedRemovalLeavesTheListAsItWas) {
  struct Case {
    const char* what;
    const char* service;
    std::int32_t k, code, expected;
  };
  const Case cases[] = {
      {"a push of the new list", "guspus", 4, kInjected, kInternal},
      {"a read of the old list", "gusrea", 3, kInjected, kInternal},
      {"host code 7 passes unchanged", "gusrea", 2, kPassed, kPassed},
      {"host code 7 from a new stack", "gusini", 2, kPassed, kPassed},
  };
  for (const Case& c : cases) {
    markLedger();
    Handles h = build(kList);
    const Handles given = h;
    host().faults().failCall(c.service, c.k, c.code);
    EXPECT_EQ(remove(18113, 0, h, err), 1) << c.what;
    EXPECT_EQ(err, c.expected) << c.what;
    // The same handles, not just equal contents: the caller may go on using the ones it had.
    EXPECT_EQ(h, given) << c.what;
    EXPECT_EQ(read(h), layout(kList)) << c.what;
    release(h);
    expectBalanced(c.what);  // the new stacks built so far released
  }
}

// Here the failure comes after the new list is complete, so the result is an error status together
// with a valid, shortened list. A caller must take the new handles even though the call returned
// 1.
TEST_F(WarningList, AFailedReleaseOfAnOldStackGives4WithTheNewListInPlace) {
  markLedger();
  Handles h = build(kList);
  const Handles given = h;
  host().faults().failCall("gusend", 2, kInjected);
  EXPECT_EQ(remove(18113, 2, h, err), 1);
  EXPECT_EQ(err, kReleaseFailed);
  EXPECT_EQ(read(h), layout({kList[0], kList[1], kList[3], kList[4]}));
  // The old stacks after the refused one must be released too; only index 1 may still be live.
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(host().stack(given[i]) != nullptr, i == 1) << "old stack " << i + 1;
  host().freeStack(given[1]);
  release(h);
  expectBalanced();
}

// The sweeps: every stack call failed in turn. The caller's handles name live stacks or 0
// after every run (the sweep frees them, and says so when one names no live stack).
class Sweeps : public WarningList {
 protected:
  Handles h{}, given{};
  Stacks handedStacks;
  bool handedLive = false;
  int points = 0;

  // Takes down what the handles name at the moment the sweep asks for them. The checks use these
  // copies, because the sweep frees the stacks itself.
  Handed hand() {
    handedLive = live(h);
    handedStacks = read(h);
    return Handed{{h.begin(), h.end()}, {}, {}};
  }
};

TEST_F(Sweeps, T3gawrn) {
  const W added{18122, {4, 5}, {2.5}, {"ADDED TEXT"}};
  // The two starting lists cover both ways to obtain a stack: from the empty one all six are made,
  // from kList all six exist already.
  for (const std::vector<W>& start : {std::vector<W>{}, kList}) {
    sweepFaults(host(), {.routine = "t3gawrn",
                         .call =
                             [&](std::int32_t& e) {
                               // A fresh list for every run, since a failed append destroys the
                               // one it was given.
                               h = build(start);
                               return append(added, h, e);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               ++points;
                               EXPECT_TRUE(handedLive) << p;
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(e, kInternal) << p;
                               EXPECT_EQ(h, Handles{}) << p << ": the list is lost";
                             },
                         .handed = [&] { return hand(); }});
  }
  // Guards against a sweep that passes because it injected few or no faults; the count runs over
  // both starting lists.
  EXPECT_GT(points, 20);
}

TEST_F(Sweeps, T3gewrn) {
  const std::vector<W> left = {kList[0], kList[1], kList[3], kList[4]};
  // The sweep runs once with a code that is translated to 18100 and once with code 7, which is
  // passed on.
  for (std::int32_t code : {kInjected, kPassed}) {
    sweepFaults(host(), {.routine = "t3gewrn",
                         .call =
                             [&](std::int32_t& e) {
                               h = given = build(kList);
                               return remove(18113, 2, h, e);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               ++points;
                               EXPECT_TRUE(handedLive) << p;
                               EXPECT_EQ(status, 1) << p;
                               // A failed release is the one fault that comes after the new list
                               // is in place, so it gives 4 for either injected code and the
                               // shortened list. Any other fault must leave the old handles and
                               // all five warnings.
                               if (p.service == "gusend") {
                                 EXPECT_EQ(e, kReleaseFailed) << p;
                                 EXPECT_EQ(handedStacks, layout(left)) << p;
                               } else {
                                 EXPECT_EQ(e, code == kPassed ? kPassed : kInternal) << p;
                                 EXPECT_EQ(h, given) << p << ": the caller's list stays";
                                 EXPECT_EQ(handedStacks, layout(kList)) << p;
                               }
                             },
                         .code = code,
                         .handed = [&] { return hand(); }});
  }
  EXPECT_GT(points, 20);
}

}  // namespace
}  // namespace gdt::test
