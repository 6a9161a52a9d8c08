// The storage rules inside the module: t3goats on every stored layout, the thread's pitch
// through the reader, gt3xtd on fit codes, and their fault sweeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "definition/storage_rules.hpp"
#include "gdt/tolerance_definition.hpp"
#include "host/stubs.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

// A definition whose counts are the sizes given.
ToleranceDefinition def(std::int32_t type, std::int32_t subtype,
                        std::vector<std::int32_t> ints = {}, std::vector<double> reals = {},
                        std::vector<std::string_view> texts = {}) {
  // Each count is the size of its list. The loops below do not compare the index with the capacity
  // of the target, so a case must not list more values than the definition can hold.
  ToleranceDefinition d;
  d.type = type;
  d.subtype = subtype;
  d.nInt = static_cast<std::int32_t>(ints.size());
  for (std::size_t i = 0; i < ints.size(); ++i) d.ints[i] = ints[i];
  d.nReal = static_cast<std::int32_t>(reals.size());
  for (std::size_t i = 0; i < reals.size(); ++i) d.reals[i] = reals[i];
  d.nStr = static_cast<std::int32_t>(texts.size());
  // Texts are numbered from 1 in the definition, so list element 0 becomes text 1.
  for (std::size_t i = 0; i < texts.size(); ++i)
    d.strs.set(static_cast<std::int32_t>(i) + 1, texts[i]);
  return d;
}
// The same definition with other counts (what lies beyond them stays as it was).
ToleranceDefinition counted(ToleranceDefinition d, std::int32_t nInt, std::int32_t nReal,
                            std::int32_t nStr) {
  // Nothing else is touched, so a case can claim a count that its values do not back:
  // `counted(def(2, 1), 7, 1, 0)` announces seven integers though none was given. That is how the
  // range refusals are reached.
  d.nInt = nInt;
  d.nReal = nReal;
  d.nStr = nStr;
  return d;
}
// A free text of length L (ints(1)), with the switch when `withSwitch`, its characters run on
// through the texts.
ToleranceDefinition freeText(std::int32_t length, std::int32_t subtype, std::string_view text,
                             bool withSwitch = false) {
  // The length is what the definition claims and is independent of `text`. The cases use this to
  // pass 0 with "Z", and 81 with an 80-character text.
  ToleranceDefinition d = def(5, subtype, {length});
  if (withSwitch) {
    // `def` has counted the length alone, so the switch in integer 2 needs its count raised by
    // hand.
    d.ints[1] = 1;
    d.nInt = 2;
  }
  padCopy({d.strs.chars.chars, static_cast<std::int32_t>(text.size())}, text);
  // Rounds up to whole texts of eight characters: 9 characters give (9 + 7) / 8 = 2 texts, 80 give
  // 10.
  d.nStr = static_cast<std::int32_t>((text.size() + 7) / 8);
  return d;
}

// The stored form as the record write takes it: the counted values only.
struct StoredForm {
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::vector<std::string> texts;  // trailing blanks dropped
  // Reals are compared exactly. This suits values that are stored as entered; for computed limits
  // the expected form must be built from the computed doubles, as the fit code test does.
  friend bool operator==(const StoredForm&, const StoredForm&) = default;
  // GoogleTest prints both forms through this operator when a comparison fails.
  friend std::ostream& operator<<(std::ostream& os, const StoredForm& s) {
    os << "{ints";
    for (std::int32_t v : s.ints) os << " " << v;
    os << "; reals";
    for (double v : s.reals) os << " " << v;
    os << "; texts";
    for (const std::string& t : s.texts) os << " '" << t << "'";
    return os << "}";
  }
};

// A text of eight blanks becomes an empty string, so an expected "" stands for a stored blank
// text.
std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// The outputs of t3goats, with a guard past the end of each array: the stored form is all the
// rules may write, and everything past its counts is cleared.
struct Outputs {
  // The guards are values that no case stores, so any change to one of them reveals a write
  // outside the stored form.
  static constexpr std::int32_t kGuardInt = -777;
  static constexpr double kGuardReal = -777.0;
  static constexpr char kGuardChar = '#';

  // The counts start at -1, which is no valid count, so a count the rules leave unset fails the
  // comparison in a successful case, unless `form()` would be empty anyway.
  std::int32_t nInt = -1, nR4 = -1, nReal = -1, nStr = -1;
  // One element more than the stored form holds; the last one is the guard. The same goes for the
  // reals and, with one whole extra text, for the texts.
  std::array<std::int32_t, kStoredInts + 1> ints;
  // The rules may write element 0; element 1 is the guard.
  std::array<float, 2> r4;
  std::array<double, kStoredReals + 1> reals;
  std::array<char, 8 * (kStoredTexts + 1)> texts;

  // The arrays are filled throughout and not just at their ends, so `clean()` can tell an element
  // the rules cleared from one they never touched.
  Outputs() {
    ints.fill(kGuardInt);
    r4.fill(-7.0F);
    reals.fill(kGuardReal);
    texts.fill(kGuardChar);
  }
  // Nothing is reset before the call: a second call on the same object meets the values of the
  // first one. Use a new object where a case needs fresh guards.
  int store(Model model, Id owner, const ToleranceDefinition& d, std::int32_t& err) {
    return t3goats(model, owner, d.type, d.subtype, d.nInt, d.ints.data(), d.nReal, d.reals.data(),
                   d.nStr, d.strs.in(), nInt, ints.data(), nR4, r4.data(), nReal, reals.data(),
                   nStr, Text{texts.data(), 8}, err);
  }
  // The counts are clamped to 5, 3 and 24 before use, so a wrong count shows up as a failed
  // comparison and does not make the loops read outside the arrays. The initial -1 reads as 0.
  [[nodiscard]] StoredForm form() const {
    StoredForm s;
    for (std::int32_t i = 0; i < std::clamp(nInt, 0, 5); ++i)
      s.ints.push_back(ints[static_cast<std::size_t>(i)]);
    for (std::int32_t i = 0; i < std::clamp(nReal, 0, 3); ++i)
      s.reals.push_back(reals[static_cast<std::size_t>(i)]);
    for (std::int32_t i = 0; i < std::clamp(nStr, 0, 24); ++i)
      s.texts.push_back(trimmed({texts.data() + 8 * i, 8}));
    return s;
  }
  // Nothing past the stored form, and all of it past the counts cleared.
  [[nodiscard]] ::testing::AssertionResult clean() const {
    // The guards come first because a write past the end is an error whatever the counts say.
    if (ints[kStoredInts] != kGuardInt || reals[kStoredReals] != kGuardReal || r4[1] != -7.0F ||
        texts[8 * kStoredTexts] != kGuardChar)
      return ::testing::AssertionFailure() << "written past the stored form";
    // No layout stores single-precision reals, so their count must be 0 and the one element the
    // rules own must be cleared.
    if (nR4 != 0 || r4[0] != 0.0F) return ::testing::AssertionFailure() << "a single real";
    // The check starts at the first integer the count leaves out: with nInt 2 it begins at index
    // 2. A count of 0 has the whole array checked.
    for (std::size_t i = static_cast<std::size_t>(std::clamp(nInt, 0, 5)); i < kStoredInts; ++i)
      if (ints[i] != 0) return ::testing::AssertionFailure() << "integer " << i + 1 << " not 0";
    for (std::size_t i = static_cast<std::size_t>(std::clamp(nReal, 0, 3)); i < kStoredReals; ++i)
      if (reals[i] != 0.0) return ::testing::AssertionFailure() << "real " << i + 1 << " not 0";
    // The count is in texts and the loop runs over characters, hence the factor 8: with nStr 2 the
    // first character that must be blank is at index 16.
    for (std::size_t i = 8 * static_cast<std::size_t>(std::clamp(nStr, 0, 24));
         i < 8 * kStoredTexts; ++i)
      if (texts[i] != ' ')
        return ::testing::AssertionFailure() << "text character " << i + 1 << " not blank";
    return ::testing::AssertionSuccess();
  }
};

// Features whose applicability answers a case relies on.
class StorageRules : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }
  // Every call creates a new element, so a size, a nominal size or references added to one feature
  // do not reach another.
  Id feature(const Classification& c, std::vector<Id> items = {}) {
    const Id e = fx::addOwner(m(), kind::kSing, std::move(items));
    m().setClassification(e, c);
    return e;
  }
  // No size and no modifier: gt3qee 0 and 0, gt3qem 0 with no datum reference.
  Id plane() { return feature({2, 1, 0, 220, 0, 0}); }
  // A size measured as a diameter: gt3qee 1 and 1; gt3qem 1 with no datum reference.
  Id cylinder() { return feature({3, 1, 0, 330, 0, 1}); }
  Id sizedCylinder() {
    const Id e = cylinder();
    fx::addSize(m(), e, 0, 1, {2}, 0.0, 0.1);
    return e;
  }
  // A pair record over a cylinder and a holder of `references`: gt3qem 1 with their datum words
  // (a plane 0, a cylinder with a size tolerance 2, one without 1; -1 past the last).
  Id referencing(std::vector<Id> references) {
    // The references hang on a plane of their own, and the pair record lists the cylinder first
    // and this holder second. A failed setup is reported here and not as a puzzling datum word
    // later.
    const Id holder = plane();
    EXPECT_TRUE(m().setDatumReferences(holder, std::move(references)));
    return feature({3, 2, 1, 233, 0, 0}, {cylinder(), holder});
  }
  // A cylinder of nominal size 20 (a hole).
  Id hole20() {
    const Id e = cylinder();
    EXPECT_TRUE(m().setNominalSize(e, 20.0, 20.0, -1));
    return e;
  }

  // A stored form written as record `number` of `owner` with its satellite, then read back
  // with gt3rto.
  ::testing::AssertionResult readBack(Id owner, std::int32_t number, const Outputs& stored,
                                      ToleranceDefinition& read) {
    // The record is built from `form()`, so only counted integers and reals reach it, as in a real
    // write. The store must have succeeded before, since the loop over the texts takes its count
    // as it stands.
    DataRecord r;
    const StoredForm s = stored.form();
    r.ints = s.ints;
    r.r8 = s.reals;
    // The texts are taken from the raw array and not from `form()`, because the record needs all
    // eight characters, trailing blanks included.
    for (std::int32_t i = 0; i < stored.nStr; ++i) {
      std::array<char, 8> t;
      std::copy_n(stored.texts.data() + 8 * i, 8, t.begin());
      r.texts.push_back(t);
    }
    m().writeRecord(owner, number, r);
    // The reader is given the satellite, not the owner; the satellite leads it to record `number`,
    // and the owner comes back as an output.
    const Id satellite = fx::addSatellite(m(), owner, number);
    Element readOwner = 0;
    if (gt3rto(kModel, satellite, readOwner, read.type, read.subtype, read.nInt, read.ints.data(),
               read.nReal, read.reals.data(), read.nStr, read.strs.arg(), err) != 0)
      return ::testing::AssertionFailure() << "gt3rto failed with " << err;
    return ::testing::AssertionSuccess();
  }

  // Starts at a value that is neither success nor an expected code, so the first successful call
  // of a test must really set it to 0.
  std::int32_t err = -1;
};

constexpr Code kRefused = 18100;

// A definition named for what it shows.
struct NamedDefinition {
  // Goes into the failure messages, since the loops check many definitions in one test.
  const char* what;
  ToleranceDefinition d;
};

TEST_F(StorageRules, EveryStoredLayout) {
  struct Case {
    const char* what;
    // A function and not an element, so the features are created when the case runs and each case
    // gets its own.
    std::function<Id()> owner;
    ToleranceDefinition d;
    // What must be counted after the call. Refused cases are compared too: they expect an empty
    // form, except for the free text of length 81, which leaves its length behind without any
    // text.
    StoredForm stored;
    // Defaults to success, so only the refused rows name a code.
    Code code = 0;
  };
  const auto onPlane = [&] { return plane(); };
  const auto onCylinder = [&] { return cylinder(); };
  // Datum words 1, 2 and 1: every position can carry a modifier. A single digit then serves all
  // three positions, so value 4 is stored as 111, 1 as 999 and 0 as 555. With 23 the third
  // position has no digit and gets 5, giving 235.
  const auto allThree = [&] { return referencing({cylinder(), sizedCylinder(), cylinder()}); };
  // The third position has no datum and is stored as 5 whatever its digit says: 123 becomes 9 for
  // the 1, 2 for the 2 and 5 for the missing datum, so 925.
  const auto twoOnly = [&] { return referencing({cylinder(), sizedCylinder()}); };
  // The plane at position 1 has datum word 0. Value 4 therefore stays 4 there and becomes 1 at the
  // other two positions, which gives 411.
  const auto firstNotApplicable = [&] {
    return referencing({plane(), sizedCylinder(), cylinder()});
  };
  // The alphabet repeats every 26 characters and the pieces are 8 long, so the ten pieces start
  // with ten different letters. A piece stored at the wrong place or twice would show.
  std::string eighty;
  for (int i = 0; i < 80; ++i) eighty.push_back(static_cast<char>('A' + i % 26));
  std::vector<std::string> eightyPieces;
  for (int i = 0; i < 10; ++i)
    eightyPieces.push_back(eighty.substr(8 * static_cast<std::size_t>(i), 8));
  // The largest label set that is accepted; the refused row with 25 reuses these labels and raises
  // only the count.
  std::vector<std::string_view> labels24;
  for (int i = 0; i < 24; ++i) labels24.push_back("L");

  // In most layouts the subtype leads the stored integers: type 2, subtype 3 with modifier 11
  // gives {3, 10}, the subtype and then the mapped modifier. Free text leads with its length
  // instead. The two type 2 switches share one word: 0 0 gives 0, 1 1 gives 1, 0 1 gives 2 and 2 0
  // gives 3. A thread keeps only its third real, the pitch, so {0.0, 0.0, 1.5} is stored as {1.5}.
  const Case cases[] = {
      // Datum family.
      {"datum: its label", onPlane, def(1, 1, {}, {}, {"A"}), {{}, {}, {"A"}}},
      {"datum target frame 12: its label", onPlane, def(1, 12, {}, {}, {"B2"}), {{}, {}, {"B2"}}},
      {"datum of subtype 2: empty", onPlane, def(1, 2, {}, {}, {"A"}), {}},
      {"datum target without sizes: empty", onPlane, def(1, 111, {12, 0}, {1.5, 2.5}), {}},
      {"datum target with one size", onPlane, def(1, 112, {12, 1}, {1.5, 2.5}), {{}, {1.5}, {}}},
      {"datum target with two sizes",
       onPlane,
       def(1, 113, {12, 2}, {1.5, 2.5}),
       {{}, {1.5, 2.5}, {}}},
      // Type 2: ModifierCode and the switch word.
      {"type 2 modifier 11 alone", onPlane, def(2, 3, {11}, {0.05}), {{3, 10}, {0.05}, {}}},
      {"type 2 modifier 1", onPlane, def(2, 3, {1}, {0.05}), {{3, 0}, {0.05}, {}}},
      {"type 2 modifier 14", onPlane, def(2, 3, {14}, {0.05}), {{3, 11}, {0.05}, {}}},
      {"type 2 modifier 12 stays", onPlane, def(2, 3, {12}, {0.05}), {{3, 12}, {0.05}, {}}},
      {"type 2 switches 0 0", onPlane, def(2, 1, {4, 0, 0}, {0.05}), {{1, 1, 0}, {0.05}, {}}},
      {"type 2 switches 1 1", onPlane, def(2, 1, {2, 1, 1}, {0.05}), {{1, 2, 1}, {0.05}, {}}},
      {"type 2 switches 0 1", onPlane, def(2, 1, {2, 0, 1}, {0.05}), {{1, 2, 2}, {0.05}, {}}},
      {"type 2 switches 2 0", onPlane, def(2, 1, {2, 2, 0}, {0.05}), {{1, 2, 3}, {0.05}, {}}},
      {"type 2 without integers or reals", onPlane, def(2, 5), {{5}, {0.0}, {}}},
      {"type 2 with three reals",
       onPlane,
       def(2, 7, {2}, {0.05, 0.2, 0.3}),
       {{7, 2}, {0.05, 0.2, 0.3}, {}}},
      // Type 3.
      {"size without text: the limits as entered",
       onCylinder,
       def(3, 1, {3, 1}, {0.1, -0.1}),
       {{1, 3, 1}, {0.1, -0.1}, {}}},
      {"size without size answer: modifier 2, no second word",
       onPlane,
       def(3, 1, {3, 1}, {0.1, -0.1}),
       {{1, 2}, {0.1, -0.1}, {}}},
      {"size subtype 2 keeps its second value",
       onPlane,
       def(3, 2, {3, 5}, {0.1, -0.1}),
       {{2, 2, 5}, {0.1, -0.1}, {}}},
      {"size switch off: no second word",
       onCylinder,
       def(3, 3, {3, 0}, {0.1, -0.1}),
       {{3, 3}, {0.1, -0.1}, {}}},
      {"size PARE_CHO: the limits and the keyword",
       onCylinder,
       def(3, 1, {3}, {0.2, 0.1}, {"PARE_CHO", "IGNORED"}),
       {{1, 3}, {0.2, 0.1}, {"PARE_CHO"}}},
      {"size NONE_CHO",
       onCylinder,
       def(3, 5, {3}, {0.2, 0.1}, {"NONE_CHO"}),
       {{5, 3}, {0.2, 0.1}, {"NONE_CHO"}}},
      {"size FRAM_CHO",
       onCylinder,
       def(3, 1, {3}, {0.2, 0.1}, {"FRAM_CHO"}),
       {{1, 3}, {0.2, 0.1}, {"FRAM_CHO"}}},
      {"size MINI_CHO",
       onCylinder,
       def(3, 1, {3}, {0.2, 0.1}, {"MINI_CHO"}),
       {{1, 3}, {0.2, 0.1}, {"MINI_CHO"}}},
      {"size MAXI_CHO",
       onCylinder,
       def(3, 1, {3}, {0.2, 0.1}, {"MAXI_CHO"}),
       {{1, 3}, {0.2, 0.1}, {"MAXI_CHO"}}},
      {"size with a blank first text: no fit code",
       onCylinder,
       def(3, 1, {3}, {0.2, 0.1}, {""}),
       {{1, 3}, {0.2, 0.1}, {""}}},
      {"thread: blank class, the texts up to the last one given",
       onPlane,
       def(3, 1, {}, {0.0, 0.0, 0.0}, {"MTHR_CHO", "", "X", ""}),
       {{1}, {}, {"MTHR_CHO", "", "X"}}},
      {"thread with its class and pitch",
       onPlane,
       def(3, 2, {}, {0.0, 0.0, 1.5}, {"MTHR_CHO", "6H"}),
       {{2}, {1.5}, {"MTHR_CHO", "6H"}}},
      {"thread without the third real: no pitch",
       onPlane,
       def(3, 1, {}, {0.0, 0.0}, {"MTHR_CHO", "6H", ""}),
       {{1}, {}, {"MTHR_CHO", "6H"}}},
      // Type 4: ModifierCode where it applies or not, DatumModifierCode.
      {"type 4 not applicable: 13 gives 14",
       onPlane,
       def(4, 2, {13, 4}, {0.1}),
       {{2, 14, 555}, {0.1}, {}}},
      {"type 4 not applicable: 2 gives 4",
       onPlane,
       def(4, 2, {2, 4}, {0.1}),
       {{2, 4, 555}, {0.1}, {}}},
      {"type 4 datum value 4, all applicable",
       allThree,
       def(4, 1, {1, 4}, {0.1}),
       {{1, 0, 111}, {0.1}, {}}},
      {"type 4 datum value 1", allThree, def(4, 1, {11, 1}, {0.1}), {{1, 10, 999}, {0.1}, {}}},
      {"type 4 datum value 123, no datum at 3",
       twoOnly,
       def(4, 1, {4, 123}, {0.1}),
       {{1, 1, 925}, {0.1}, {}}},
      {"type 4 datum value 0", allThree, def(4, 1, {14, 0}, {0.1}), {{1, 11, 555}, {0.1}, {}}},
      {"type 4 datum modifier not applicable at 1",
       firstNotApplicable,
       def(4, 1, {2, 4}, {0.1}),
       {{1, 2, 411}, {0.1}, {}}},
      {"type 4 two digits fill two positions",
       allThree,
       def(4, 1, {2, 23}, {0.1}),
       {{1, 2, 235}, {0.1}, {}}},
      {"type 4 with a further value and references",
       allThree,
       def(4, 6, {2, 4, 7, 2}, {0.1, 0.2}),
       {{6, 2, 111, 7, 2}, {0.1, 0.2}, {}}},
      // Type 5.
      {"free text L 9: two texts",
       onPlane,
       freeText(9, 0, "ABCDEFGHI"),
       {{9}, {}, {"ABCDEFGH", "I"}}},
      {"free text L 0 stored as 1", onPlane, freeText(0, 0, "Z"), {{1}, {}, {"Z"}}},
      {"free text L 80: ten texts", onPlane, freeText(80, 0, eighty), {{80}, {}, eightyPieces}},
      {"free text L 81 refused", onPlane, freeText(81, 0, eighty), {{81}, {}, {}}, kRefused},
      {"free text with subtype and switch",
       onPlane,
       freeText(3, 4, "ABC", true),
       {{3, 4, 1}, {}, {"ABC"}}},
      {"free text with the switch alone",
       onPlane,
       freeText(3, 0, "ABC", true),
       {{3, 0, 1}, {}, {"ABC"}}},
      // Type 6.
      {"label set", onPlane, def(6, 2, {7}, {}, {"A", "B", "C"}), {{2, 7}, {}, {"A", "B", "C"}}},
      {"label set of 24",
       onPlane,
       def(6, 2, {7}, {}, labels24),
       {{2, 7}, {}, std::vector<std::string>(24, "L")}},
      // Refused.
      {"type 0", onPlane, def(0, 1), {}, kRefused},
      {"type 7", onPlane, def(7, 1), {}, kRefused},
      {"nInt 7", onPlane, counted(def(2, 1), 7, 1, 0), {}, kRefused},
      {"nInt -1", onPlane, counted(def(2, 1), -1, 1, 0), {}, kRefused},
      {"nReal 4", onPlane, counted(def(2, 1), 1, 4, 0), {}, kRefused},
      {"label set of 25", onPlane, counted(def(6, 1, {1}, {}, labels24), 1, 0, 25), {}, kRefused},
      {"datum target with 3 sizes", onPlane, def(1, 111, {12, 3}, {1.5, 2.5}), {}, kRefused},
      {"datum target with -1 sizes", onPlane, def(1, 111, {12, -1}), {}, kRefused},
  };
  for (const Case& c : cases) {
    // The owner is created before the ledger is marked, so the balance checked at the end covers
    // the store and not the setup.
    const Id owner = c.owner();
    markLedger();
    // A new object for each case, so neither guards nor counts carry over from the case before.
    Outputs out;
    const int status = out.store(kModel, owner, c.d, err);
    EXPECT_EQ(status, c.code == 0 ? 0 : 1) << c.what;
    EXPECT_EQ(err, c.code) << c.what;
    EXPECT_EQ(out.form(), c.stored) << c.what;
    // Checked for refused definitions as well: a refusal must still clear what lies past its
    // counts.
    EXPECT_TRUE(out.clean()) << c.what;
    if (c.code != 0) {
      const auto* report = log().last("asftier");
      ASSERT_NE(report, nullptr) << c.what;
      EXPECT_EQ(report->code, c.code) << c.what;
      // The message comes back padded with blanks, which have to go before the comparison.
      EXPECT_EQ(trimmed(report->message), "AUCUN") << c.what;
    }
    expectBalanced(c.what);
  }
}

// A size tolerance with a text stored, read back with gt3rto and stored again (as the update
// does) keeps its record: a thread its subtype, pitch and texts, the others their words and
// limits.
TEST_F(StorageRules, SizeTolerancesKeepTheirRecordThroughTheReader) {
  // The fit code case needs a standard to look its limits up in; H7 at size 20 gives 0.021 and 0
  // under ISO.
  m().setDraftingStandard("ISO");
  struct Case {
    const char* what;
    ToleranceDefinition d;
    // What the reader should return, which is not always what was entered. The pitch is stored
    // alone and comes back as third real behind two zeros; a pitch of 0 is not stored, so no real
    // comes back; the 0.5 and 0.4 entered with H7 are replaced by the limits of the code.
    std::vector<double> readReals;
  };
  const Case cases[] = {
      {"a thread with a pitch",
       def(3, 2, {}, {0.0, 0.0, 1.25}, {"MTHR_CHO", "6g", "LH"}),
       {0.0, 0.0, 1.25}},
      {"a thread without a pitch, blank class",
       def(3, 3, {}, {0.0, 0.0, 0.0}, {"MTHR_CHO", "", "X"}),
       {}},
      {"a keyword with the second word", def(3, 1, {3, 1}, {0.2, 0.1}, {"PARE_CHO"}), {0.2, 0.1}},
      {"subtype 2 with its second value", def(3, 2, {3, 5}, {0.2, 0.1}, {"MAXI_CHO"}), {0.2, 0.1}},
      {"a fit code", def(3, 1, {3}, {0.5, 0.4}, {"H7"}), {0.021, 0.0}},
  };
  std::int32_t c = 0;
  for (const Case& cs : cases) {
    // A hole for every case: it has the size answer the keyword cases rely on and the nominal size
    // the fit code needs.
    const Id owner = hole20();
    Outputs first;
    ASSERT_EQ(first.store(kModel, owner, cs.d, err), 0) << cs.what;
    ToleranceDefinition read;
    ASSERT_TRUE(readBack(owner, numberOf(3, c++), first, read)) << cs.what;
    EXPECT_EQ(read.type, 3) << cs.what;
    EXPECT_EQ(read.subtype, cs.d.subtype) << cs.what;
    const std::vector<double> readReals(read.reals.begin(), read.reals.begin() + read.nReal);
    // Must stop the test on a mismatch, because the loop below indexes the expected reals by the
    // size of the read ones.
    ASSERT_EQ(readReals.size(), cs.readReals.size()) << cs.what;
    for (std::size_t i = 0; i < readReals.size(); ++i)
      EXPECT_NEAR(readReals[i], cs.readReals[i], 1e-12) << cs.what;

    // Marked only now, so that the balance covers the second store and not the record and
    // satellite made by `readBack`.
    markLedger();
    Outputs again;
    // What was read is the input here. For the fit code that means 0.021 and 0 together with the
    // text H7, which must lead to the same limits again.
    ASSERT_EQ(again.store(kModel, owner, read, err), 0) << cs.what;
    EXPECT_EQ(again.form(), first.form()) << cs.what;
    expectBalanced(cs.what);
  }
}

// Record integer k of a stored form (as the type-4 check and the writer's reuse read it) is the
// k-th integer the record reader hands back, the type-4 reference count (stored integer 5)
// included, and its count is the reader's.
TEST_F(StorageRules, RecordIntegersOfAStoredFormAreTheReadersOnes) {
  struct Case {
    const char* what;
    // Decides whether the second size word is kept: {3, 1} is stored as 1 3 1 on a cylinder, but a
    // plane has no size answer and stores 1 2.
    bool diameter;  // on a cylinder, else on a plane
    ToleranceDefinition d;
  };
  const Case cases[] = {
      {"type 4 reference form", false, def(4, 1, {1, 2, 7, 3}, {0.2, 0.0, 0.1})},
      {"type 4, three integers", false, def(4, 2, {1, 2, 5}, {0.2})},
      {"type 2 with its switch", false, def(2, 1, {2, 1, 1}, {0.05})},
      {"size, one integer stored", false, def(3, 1, {3, 0}, {0.2, 0.1})},
      {"size, two integers stored", true, def(3, 1, {3, 1}, {0.2, 0.1})},
      {"label set", false, def(6, 2, {7}, {}, {"A", "B"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id owner = c.diameter ? cylinder() : plane();
    Outputs out;
    ASSERT_EQ(out.store(kModel, owner, c.d, err), 0) << err;
    ToleranceDefinition read;
    ASSERT_TRUE(readBack(owner, numberOf(c.d.type, 0), out, read));
    ToleranceRecord stored;
    stored.nInt = out.nInt;
    // All stored integers are copied, not just the counted ones. Those past the count were cleared
    // by the rules, as they would be in a record.
    std::copy_n(out.ints.begin(), kStoredInts, stored.ints.begin());
    EXPECT_EQ(recordIntegerCount(stored), read.nInt);
    // Runs past the reader's count on purpose: an integer the reader does not hand back must read
    // as 0. k counts from 1, hence the index k - 1.
    for (std::int32_t k = 1; k <= kRecordInts; ++k)
      EXPECT_EQ(recordInteger(stored, k),
                k <= read.nInt ? read.ints[static_cast<std::size_t>(k - 1)] : 0)
          << k;
  }
}

// A caller may hand the same texts in and out: the definition is read before the stored form
// is cleared.
TEST_F(StorageRules, TheSameTextsInAndOut) {
  const NamedDefinition cases[] = {
      {"a datum label", def(1, 1, {}, {}, {"A"})},
      {"a thread", def(3, 1, {}, {0.0, 0.0, 1.5}, {"MTHR_CHO", "6H", "", "LH"})},
      {"a size keyword", def(3, 1, {3}, {0.2, 0.1}, {"PARE_CHO"})},
      {"a free text", freeText(12, 0, "ONE TWO THRE")},
      {"a label set", def(6, 2, {7}, {}, {"A", "B", "C"})},
  };
  for (const NamedDefinition& c : cases) {
    const Id owner = cylinder();
    // The reference result, stored with separate input and output texts.
    Outputs apart;
    ASSERT_EQ(apart.store(kModel, owner, c.d, err), 0) << c.what;
    // A copy, because the call overwrites the texts of the definition it is given.
    ToleranceDefinition shared = c.d;
    Outputs out;
    // Input and output texts are the same characters here; the integers and reals still go to
    // arrays of their own. If the output were cleared before the input was read, the texts would
    // be lost.
    ASSERT_EQ(t3goats(kModel, owner, shared.type, shared.subtype, shared.nInt, shared.ints.data(),
                      shared.nReal, shared.reals.data(), shared.nStr, shared.strs.in(), out.nInt,
                      out.ints.data(), out.nR4, out.r4.data(), out.nReal, out.reals.data(),
                      out.nStr, shared.strs.arg(), err),
              0)
        << c.what;
    // Brings the shared texts to where `form()` reads them. The count stops short of the guard
    // text.
    std::copy_n(shared.strs.chars.chars, 8 * kStoredTexts, out.texts.data());
    EXPECT_EQ(out.form(), apart.form()) << c.what;
  }
}

// --- Fit codes ----------------------------------------------------------------------------------

TEST_F(StorageRules, FitCodesGiveTheLimitsOfTheHostTables) {
  m().setDraftingStandard("ISO");
  const Id hole = hole20();
  struct Case {
    const char* code;
    double upper, lower;  // ISO 286-2, nominal size 20 mm
  };
  // The codes cover the positions of the limits around the nominal size: H7 has one limit at 0, g6
  // both below it, K7 and js9 one on either side.
  const Case cases[] = {
      {"H7", 0.021, 0.0},
      {"g6", -0.007, -0.020},
      {"K7", 0.006, -0.015},
      {"js9", 0.026, -0.026},
  };
  for (const Case& c : cases) {
    markLedger();
    // No code in the table gives -1, so a limit that was not written fails the check.
    std::array<double, 2> limits{-1.0, -1.0};
    ASSERT_EQ(gt3xtd(kModel, hole, TextIn{c.code}, limits.data(), err), 0) << c.code;
    EXPECT_NEAR(limits[0], c.upper, 1e-9) << c.code;
    EXPECT_NEAR(limits[1], c.lower, 1e-9) << c.code;
    // One fit path: the size check's services give the same limits.
    const Text8 code(c.code);
    // `tczchk` turns the code into numbers, and `tczcal` turns those with the nominal size and the
    // standard into limits. `third` is handed from the first call to the second.
    std::int32_t a = 0, b = 0, third = 0, st = 0;
    ASSERT_EQ(tczchk(code, a, b, third, st), 0) << c.code;
    double upper = 0.0, lower = 0.0;
    const double nominal = 20.0;
    ASSERT_EQ(tczcal(nominal, a, b, "ISO", upper, lower, third, st), 0) << c.code;
    // Far tighter than the 1e-9 above: the two ways must agree to within a few units in the last
    // place, not merely both be close to the table.
    EXPECT_DOUBLE_EQ(upper, limits[0]) << c.code;
    EXPECT_DOUBLE_EQ(lower, limits[1]) << c.code;

    // The storage rules store those limits with the code as text 1.
    Outputs out;
    // 0.5 and 0.4 are not the limits of any code tested, so finding the table limits in the stored
    // form proves that they replaced the entered ones.
    ASSERT_EQ(out.store(kModel, hole, def(3, 1, {3}, {0.5, 0.4}, {c.code}), err), 0) << c.code;
    EXPECT_EQ(out.form(), (StoredForm{{1, 3}, {limits[0], limits[1]}, {c.code}})) << c.code;
    expectBalanced(c.code);
  }

  // In an inch model the nominal size and the limits are in inches.
  m().unit = 25.4;
  const Id inchHole = cylinder();
  // The same 20 mm hole expressed in inches, so H7 must give the same 0.021 mm, now about 0.000827
  // inch.
  ASSERT_TRUE(m().setNominalSize(inchHole, 20.0 / 25.4, 20.0 / 25.4, -1));
  std::array<double, 2> limits{-1.0, -1.0};
  ASSERT_EQ(gt3xtd(kModel, inchHole, "H7", limits.data(), err), 0);
  EXPECT_NEAR(limits[0], 0.021 / 25.4, 1e-12);
  EXPECT_NEAR(limits[1], 0.0, 1e-12);
  // Back to millimetres, because `hole` is used again below and its nominal size was set as 20 in
  // that unit.
  m().unit = 1.0;

  // A code the tables refuse.
  limits = {-1.0, -1.0};
  EXPECT_EQ(gt3xtd(kModel, hole, "Q99", limits.data(), err), 1);
  EXPECT_EQ(err, 18118);
  EXPECT_EQ(trimmed(log().last("asftier")->message), "WRONG ALPHANUMERICAL TOLERANCE");
  // The error context names the routine that refused the code, padded to eight characters.
  EXPECT_EQ(std::string(ec().name, 8), "GT3XTD  ");
  // A refused code sets both limits to 0; the -1 set before the call must not survive.
  EXPECT_EQ(limits, (std::array<double, 2>{0.0, 0.0}));
  Outputs out;
  // The storage rules hand the refusal on with its own code and do not turn it into 18100.
  EXPECT_EQ(out.store(kModel, hole, def(3, 1, {3}, {0.5, 0.4}, {"Q99"}), err), 1);
  EXPECT_EQ(err, 18118);
  EXPECT_TRUE(out.clean());

  // An element without a nominal size: the sibling's failure is mapped.
  EXPECT_EQ(gt3xtd(kModel, plane(), "H7", limits.data(), err), 1);
  EXPECT_EQ(err, 18100);
}

// --- Fault sweeps -------------------------------------------------------------------------------

// The code gt3xtd reports for a failed call: the standard's selection and name pass unchanged,
// the rest take the common selection.
Code xtdCode(const std::string& service, Code injected) {
  // The service is looked at before the code, so 198 stays 198 when it comes from `gylin2` but
  // becomes 36 when it comes from another call.
  if (service == "gylin2" || service == "gyrcpn") return injected;
  if (injected == 1 || injected == 2 || injected == 3 || injected == 7) return injected;
  if (injected == 36 || injected == 198 || injected == 200) return 36;
  return 18100;
}

TEST_F(StorageRules, Gt3xtdFaultSweep) {
  m().setDraftingStandard("ISO");
  const Id hole = hole20();
  // One code for each outcome of the common selection: 9999 becomes 18100, 198 becomes 36 and 3
  // passes unchanged.
  for (Code code : {9999, 198, 3}) {
    std::array<double, 2> limits{};
    sweepFaults(
        host(),
        {.routine = "gt3xtd",
         .call = [&](std::int32_t& e) { return gt3xtd(kModel, hole, "H7", limits.data(), e); },
         .check =
             [&](const FaultPoint& p, int status, std::int32_t e) {
               EXPECT_EQ(status, 1) << p;
               EXPECT_EQ(e, xtdCode(p.service, code)) << p;
               // Whatever call fails, the caller must find both limits at 0 and not a
               // half-finished pair.
               EXPECT_EQ(limits, (std::array<double, 2>{0.0, 0.0})) << p;
             },
         .code = code,
         .afterWork = true});
  }
}

TEST_F(StorageRules, T3goatsFaultSweep) {
  m().setDraftingStandard("ISO");
  struct Case {
    const char* what;
    Id owner;
    ToleranceDefinition d;
    // Tells the check that failures of the calls inside `gt3xtd` arrive already mapped.
    bool fit;  // gt3xtd on the path
  };
  const Case cases[] = {
      {"a fit code: gt3qee, then gt3xtd", hole20(), def(3, 1, {3, 1}, {0.5, 0.4}, {"H7"}), true},
      {"a type 4 over three references: gt3qem",
       referencing({cylinder(), sizedCylinder(), plane()}), def(4, 1, {1, 123, 0, 3}, {0.1}),
       false},
  };
  for (const Case& c : cases)
    for (Code code : {9999, 198, 3}) {
      // One object serves every point of a sweep, so a real left by an earlier call would be
      // noticed by the checks below.
      Outputs out;
      sweepFaults(
          host(),
          {.routine = "t3goats",
           .call = [&](std::int32_t& e) { return out.store(kModel, c.owner, c.d, e); },
           .check =
               [&](const FaultPoint& p, int status, std::int32_t e) {
                 EXPECT_EQ(status, 1) << c.what << " " << p;
                 // gt3qee and gt3qem pass every code; gt3xtd maps some.
                 const bool inXtd = c.fit && (p.service == "gylin2" || p.service == "gyrcpn" ||
                                              p.service == "t3gxdim" || p.service == "crcsup");
                 // With 198 injected, a failing `crcsup` on the fit path gives 36, while a failure
                 // outside `gt3xtd` keeps 198.
                 EXPECT_EQ(e, inXtd ? xtdCode(p.service, code) : code) << c.what << " " << p;
                 EXPECT_TRUE(out.clean()) << c.what << " " << p;
                 // A failed store must not announce any real. `clean()` then starts at index 0 and
                 // requires the whole array of reals to be 0, so no limit is left over.
                 EXPECT_LE(out.nReal, 0) << c.what << " " << p;
               },
           .code = code,
           .afterWork = true});
    }
}

}  // namespace
}  // namespace gdt::test
