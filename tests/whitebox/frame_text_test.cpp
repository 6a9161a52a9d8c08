// The frame text composition (t3gmgdt) through its white-box entry: the cells it writes for
// geometric tolerances (types 2 and 4), the drafting context it leaves as it found it, the
// records it refuses before it calls anything, the code it defers until the other texts are
// written, and its fault sweeps.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "drafting/drafting.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "support/case_name.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;

constexpr Model kModel = minihost::Host::kModel;
constexpr Code kBadArgument = 18151;

// A record as t3gmgdt is given it: its type, subtype and counted arrays (texts of 8).
struct Record {
  std::int32_t type = 0, subtype = 0;
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::vector<std::string> strs;
};

// The four words after the record, and whether tolerance and owner are given.
struct Words {
  std::int32_t featureClass = 0, featureKind = 0;
  bool secondFeature = false;  // the datum owner of the fixture
  std::int32_t supportWord = 0;
  bool noTolerance = false;  // tolerance and owner 0
};

// A box part with a tolerance on its owner and the tolerance's frame annotation; a second owner
// carries the datum system a type-4 tolerance refers to. The three fixture standards, "ISO"
// current.
class FrameText : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fx::addDraftingStandards(m());
    part = fx::addBoxPart(host());
    tolerance = fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
    annotation = fx::addMainAnnotation(m(), part.owner, numberOf(kTypeForm, 0));
    datumOwner = fx::addOwner(m(), 1, {part.faces[1]}, part.set);
  }
  minihost::model::Model& m() { return host().model(); }
  void select(std::string_view standard) { m().drafting().select(standard); }

  // t3gmgdt on the fixture's annotation; `nInt` etc. given apart to pass counts the arrays
  // do not hold.
  int call(const Record& r, const Words& w, std::int32_t nInt, std::int32_t nReal,
           std::int32_t nStr) {
    std::string texts;
    for (const std::string& s : r.strs) texts += (s + std::string(8, ' ')).substr(0, 8);
    const Id t = w.noTolerance ? 0 : tolerance, o = w.noTolerance ? 0 : part.owner;
    const Id second = w.secondFeature ? datumOwner : 0;
    return t3gmgdt(kModel, t, annotation, o, r.type, r.subtype, nInt,
                   r.ints.empty() ? nullptr : r.ints.data(), nReal,
                   r.reals.empty() ? nullptr : r.reals.data(), nStr,
                   TextIn{texts.empty() ? nullptr : texts.data(), 8}, w.featureClass, w.featureKind,
                   second, w.supportWord, err);
  }
  int call(const Record& r, const Words& w = {}) {
    return call(r, w, static_cast<std::int32_t>(r.ints.size()),
                static_cast<std::int32_t>(r.reals.size()),
                static_cast<std::int32_t>(r.strs.size()));
  }
  // From a clean log, ledger and model on.
  void start() {
    log().clear();
    markLedger();
    markModel();
  }
  // The drafting standards' parameters and entries as they stand.
  std::map<std::string, std::string> drafting() { return fx::snapshot(m()).drafting.items; }

  fx::BoxPart part;
  Id tolerance = 0, annotation = 0, datumOwner = 0;
  std::int32_t err = -1;
};

// --- records refused, records without texts -----------------------------------------------------

// A count below 0 or beyond what the copy holds, an array missing for its count or texts not of
// 8 characters: 18151 before any call of the composition.
TEST_F(FrameText, ACountBeyondTheCopyIsRefusedBeforeAnythingIsCalled) {
  struct Case {
    std::string what;
    std::int32_t nInt, nReal, nStr;
    bool noArrays = false;
  };
  const Record r{
      kTypeForm, 1, {2, 0, 0, 0, 0, 0, 0}, {0.05, 0, 0, 0}, std::vector<std::string>(25)};
  for (const Case& c :
       {Case{"seven integers", 7, 1, 0}, Case{"four reals", 1, 4, 0}, Case{"25 texts", 1, 1, 25},
        Case{"a count below 0", -1, 1, 0}, Case{"a real count below 0", 1, -1, 0},
        Case{"integers without their array", 1, 0, 0, true}}) {
    start();
    Record given = r;
    if (c.noArrays) given.ints.clear();
    EXPECT_EQ(call(given, {}, c.nInt, c.nReal, c.nStr), 1) << c.what;
    EXPECT_EQ(err, kBadArgument) << c.what;
    EXPECT_EQ(lastMessage(), "INVALID ARGUMENT VALUE") << c.what;
    // Nothing but the report.
    EXPECT_EQ(log().names(), (std::vector<std::string>{"asilerr", "asftier"})) << c.what;
    expectModelUnchanged(c.what.c_str());
    expectBalanced(c.what.c_str());
  }
}

TEST_F(FrameText, TextsOfAnotherLengthAreRefused) {
  start();
  const std::string texts = "A       B       ";
  EXPECT_EQ(t3gmgdt(kModel, tolerance, annotation, part.owner, kTypeLocation, 1, 0, nullptr, 0,
                    nullptr, 2, TextIn{texts.data(), 16}, 1, 2, 0, 0, err),
            1);
  EXPECT_EQ(err, kBadArgument);
  expectModelUnchanged();
}

// Type 6 and a type beyond the six: the context saved and restored, nothing else.
TEST_F(FrameText, ARecordOfType6WritesNothing) {
  for (const std::int32_t type : {kTypeLabelSet, 9}) {
    start();
    const auto before = drafting();
    EXPECT_EQ(call(Record{type, 1, {1}, {0.5}, {"A"}}), 0) << type;
    EXPECT_EQ(err, 0);
    EXPECT_EQ(log().names(), (std::vector<std::string>{"gylin2", "gyusec", "gyurec"})) << type;
    EXPECT_EQ(drafting(), before);
    expectModelUnchanged();
    expectBalanced();
  }
}

}  // namespace
}  // namespace gdt::test
