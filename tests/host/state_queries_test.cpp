// The remaining tolerance state and name-label queries, and GT3ADT, called by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::DataRecord;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;

class Queries : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
  }
  minihost::model::Model& m() { return host().model(); }
  fx::BoxPart part;
  std::int32_t err = -1;
};

// One sweep per routine: a failure gives the code the standard selection gives, but for the
// services whose code the routine passes unchanged; a failure the routine forgives ends with
// status 0 (which the sweep checks against the error word). `reset` puts the model back before
// each failed run.
void sweepStandard(minihost::Host& host, const char* entry,
                   const std::function<int(std::int32_t&)>& call, bool writes = false,
                   const std::vector<std::string>& passed = {},
                   const std::function<void()>& reset = {},
                   const std::function<bool(const FaultPoint&)>& keeps = {}) {
  for (std::int32_t code : {9999, 198})
    sweepFaults(host, {.routine = entry,
                       .call = call,
                       .check =
                           [&](const FaultPoint& p, int status, std::int32_t e) {
                             if (status == 0) return;
                             const bool passes =
                                 std::find(passed.begin(), passed.end(), p.service) != passed.end();
                             EXPECT_EQ(e, passes ? code : (code == 198 ? 36 : 18100)) << p;
                           },
                       .code = code,
                       .reset = reset,
                       .writes = writes,
                       .keeps = keeps,
                       .afterWork = true});
}

TEST_F(Queries, Gt3qfzTheSetsTextSizeFactor) {
  struct Case {
    const char* what;
    std::int32_t percent;
    bool inSet, withStatus;
    double factor;
  };
  const Case cases[] = {
      {"80 percent", 80, true, true, 0.8},
      {"0 percent", 0, true, true, 1.0},
      {"no status element", 80, true, false, 1.0},
      {"no set", 80, false, true, 1.0},
  };
  for (const Case& c : cases) {
    const Id e = m().create(minihost::model::type::kFace, 0);
    fx::addToleranceSet(m(), c.percent, {part.top},
                        c.inSet ? std::vector<Id>{e} : std::vector<Id>{}, c.withStatus);
    double factor = -1;
    ASSERT_EQ(module().call<exp::GT3QFZ>(kModel, e, factor, err), 0) << c.what;
    EXPECT_DOUBLE_EQ(factor, c.factor) << c.what;
  }
  const Id e = m().create(minihost::model::type::kFace, 0);
  fx::addToleranceSet(m(), 80, {part.top}, {e});
  double factor = 0;
  sweepStandard(host(), "gt3qfz", [&](std::int32_t& er) {
    return module().call<exp::GT3QFZ>(kModel, e, factor, er);
  });
}

TEST_F(Queries, Gt3qtfWhetherAnElementMustBeUpdated) {
  const Id ttr2 = fx::addOwner(m(), kind::kTtr2, {part.top});
  std::int32_t must = -1;
  ASSERT_EQ(module().call<exp::GT3QTF>(kModel, ttr2, must, err), 0);
  EXPECT_EQ(must, 0);

  // Mark 108 on the owner, two size tolerances (a gap in their numbers), the second unmarked.
  const Id owner = part.owner;
  m().setMark(owner, rel::kMarkReusableAt);
  const Id first = fx::addSize(m(), owner, 0, 1, {2}, 0.0, 0.1);
  const Id second = fx::addSize(m(), owner, 2, 1, {2}, 0.0, 0.1);
  m().setMark(first, rel::kMarkReusableAt);
  ASSERT_EQ(module().call<exp::GT3QTF>(kModel, owner, must, err), 0);
  EXPECT_EQ(must, 1);
  m().setMark(second, rel::kMarkReusableBt);
  ASSERT_EQ(module().call<exp::GT3QTF>(kModel, owner, must, err), 0);
  EXPECT_EQ(must, 0);
  // The walk over the satellites passes its code unchanged.
  sweepStandard(host(), "gt3qtf",
                [&](std::int32_t& e) { return module().call<exp::GT3QTF>(kModel, owner, must, e); },
                false, {"g7lsnx", "g7lsgt"});

  // A projected zone, or a main mark: never.
  m().removeRecord(second, rel::kMarkReusableBt);
  m().setMark(owner, rel::kRecordZonePart);
  ASSERT_EQ(module().call<exp::GT3QTF>(kModel, owner, must, err), 0);
  EXPECT_EQ(must, 0);
}

TEST_F(Queries, T3gqfsrAndTheNameLabelsOfALabel) {
  // Label L (a satellite) labels three tolerances of sides 1, 2 and 0.
  const Id label = fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
  const Id labelMain = fx::addMainAnnotation(m(), part.owner, 1201);
  std::vector<Id> labelled, mains;
  for (std::int32_t side : {1, 2, 0}) {
    const std::int32_t c = static_cast<std::int32_t>(labelled.size());
    const Id s = fx::addType4(m(), part.owner, c, 1, {0, 0, 0, 0}, {0.1});
    m().writeRecord(s, rel::kRecordNameLabel, DataRecord{{side}, {}, {0.0, 0.0}, {}});
    m().link(label, rel::kLinkNameLabel, s);
    m().link(s, rel::kLinkNameLabel, label);
    labelled.push_back(s);
    mains.push_back(fx::addMainAnnotation(m(), part.owner, 1601 + 10 * c));
  }
  struct Case {
    std::int32_t side;
    Id excluded;
    std::int32_t count;
    std::size_t last;
  };
  for (const Case& c :
       {Case{0, 0, 3, 2}, Case{2, 0, 2, 2}, Case{1, 0, 1, 0}, Case{0, labelled[2], 2, 1}}) {
    std::int32_t found = -1, count = -1;
    Id main = -1, element = -1;
    ASSERT_EQ(module().call<exp::GT3QPTN>(kModel, label, c.side, c.excluded, found, main, element,
                                          count, err),
              0);
    EXPECT_EQ(count, c.count) << c.side;
    EXPECT_EQ(found, 1) << c.side;
    EXPECT_EQ(element, labelled[c.last]) << c.side;
    EXPECT_EQ(main, mains[c.last]) << c.side;
  }
  // Through its main annotation; a labelled element is no label.
  std::int32_t found = -1, count = -1;
  Id main = -1, element = -1;
  ASSERT_EQ(module().call<exp::GT3QPTN>(kModel, labelMain, 0, 0, found, main, element, count, err),
            0);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(
      module().call<exp::GT3QPTN>(kModel, labelled[0], 0, 0, found, main, element, count, err), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(found, 0);

  // A tolerance that labels nothing (it holds no link at all): all 0, no failure.
  const Id plain = fx::addType2(m(), part.owner, 1, 1, {0, 0}, {0.05});
  ASSERT_EQ(module().call<exp::GT3QPTN>(kModel, plain, 0, 0, found, main, element, count, err), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(found, 0);
  ASSERT_EQ(module().call<exp::GT3QPT1>(kModel, plain, 1, 0, found, main, element, err), 0);
  EXPECT_EQ(element, 0);

  // By index: past the count and below 1, all 0.
  for (auto [index, want] : {std::pair{2, 1}, std::pair{4, -1}, std::pair{0, -1}}) {
    ASSERT_EQ(module().call<exp::GT3QPT1>(kModel, label, index, 0, found, main, element, err), 0);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(element, want < 0 ? 0 : labelled[static_cast<std::size_t>(want)]) << index;
    EXPECT_EQ(main, want < 0 ? 0 : mains[static_cast<std::size_t>(want)]) << index;
  }

  // t3gqmgd on the annotation of a labelled tolerance.
  m().setMark(labelled[1], rel::kRecordNameLabel);
  Id lm = -1, l = -1, s = -1;
  ASSERT_EQ(module().call<exp::T3GQMGD>(kModel, mains[1], lm, l, s, err), 0);
  EXPECT_EQ(s, labelled[1]);
  EXPECT_EQ(l, label);
  EXPECT_EQ(lm, labelMain);

  // t3gqfsr: the second drafting element of the label carries record 94.
  std::int32_t flag = -1;
  ASSERT_EQ(module().call<exp::T3GQFSR>(kModel, label, flag, err), 0);
  EXPECT_EQ(flag, 0);
  const Id dimension = m().create(minihost::model::type::kOtherAnnotation, 0);
  m().link(part.owner, rel::ownerToDrafting(1201), dimension);
  m().writeRecord(dimension, rel::kRecordDimension, DataRecord{{1}, {}, {}, {}});
  ASSERT_EQ(module().call<exp::T3GQFSR>(kModel, label, flag, err), 0);
  EXPECT_EQ(flag, 1);

  sweepStandard(host(), "gt3qptn", [&](std::int32_t& e) {
    return module().call<exp::GT3QPTN>(kModel, label, 2, 0, found, main, element, count, e);
  });
  sweepStandard(host(), "gt3qpt1", [&](std::int32_t& e) {
    return module().call<exp::GT3QPT1>(kModel, label, 2, 0, found, main, element, e);
  });
  sweepStandard(host(), "t3gqfsr", [&](std::int32_t& e) {
    return module().call<exp::T3GQFSR>(kModel, label, flag, e);
  });
}

TEST_F(Queries, T3gqmgdPassesThePoolSelectionAndSweeps) {
  const Id s = fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
  const Id main = fx::addMainAnnotation(m(), part.owner, 1201);
  m().setMark(s, rel::kRecordNameLabel);
  Id lm = 0, l = 0, out = 0;
  host().faults().failCall("gmuppl", 1, 9999);
  EXPECT_EQ(module().call<exp::T3GQMGD>(kModel, main, lm, l, out, err), 1);
  EXPECT_EQ(err, 9999);
  host().faults().clear();
  for (std::int32_t code : {9999, 198})
    sweepFaults(host(), {.routine = "t3gqmgd",
                         .call =
                             [&](std::int32_t& e) {
                               return module().call<exp::T3GQMGD>(kModel, main, lm, l, out, e);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << p;
                               const std::int32_t mapped = code == 198 ? 36 : 18100;
                               EXPECT_EQ(e, p.service == "gmuppl" && p.k == 1 ? code : mapped) << p;
                             },
                         .code = code});
}

TEST_F(Queries, Gt3qfcChecksEachComponent) {
  // Without components: the element itself, whose PointedSet is empty.
  std::int32_t valid = -1;
  ASSERT_EQ(module().call<exp::GT3QFC>(kModel, part.top, valid, err), 0);
  EXPECT_EQ(valid, 1);

  // A component pointing at a reference element (type 12) without thread: not valid.
  const Id element = m().create(minihost::model::type::kFace, 0);
  const Id component = m().create(minihost::model::type::kFace, 0);
  const Id reference = m().create(minihost::model::type::kReference, 0);
  m().setComponents(element, 1, {component});
  m().setPointedSet(component, {reference});
  ASSERT_EQ(module().call<exp::GT3QFC>(kModel, element, valid, err), 0);
  EXPECT_EQ(valid, 0);
  m().find(reference)->sibling().answers.thread.element = reference;
  ASSERT_EQ(module().call<exp::GT3QFC>(kModel, element, valid, err), 0);
  EXPECT_EQ(valid, 1);
  sweepStandard(host(), "gt3qfc", [&](std::int32_t& e) {
    return module().call<exp::GT3QFC>(kModel, element, valid, e);
  });
}

TEST_F(Queries, Gt3adtKeepsTheTextAndStampsTheElement) {
  const Id e = part.owner;
  const std::string text = "A NOTE ON THIS FACE";
  ASSERT_EQ(module().call<exp::GT3ADT>(kModel, e, TextIn{text.data(), 19}, 19, err), 0);
  EXPECT_EQ(m().find(e)->sibling().keptText, text);
  EXPECT_EQ(m().find(e)->sibling().versionLevel, 4);
  // A higher level stays.
  m().find(e)->sibling().versionLevel = 7;
  ASSERT_EQ(module().call<exp::GT3ADT>(kModel, e, TextIn{text.data(), 19}, 19, err), 0);
  EXPECT_EQ(m().find(e)->sibling().versionLevel, 7);
  EXPECT_EQ(module().call<exp::GT3ADT>(kModel, e, TextIn{text.data(), 19}, 81, err), 1);
  EXPECT_EQ(err, 18151);
  EXPECT_EQ(m().find(e)->sibling().keptText, text);
  // Each run from level 1 and no text, so that a failed run that kept either shows.
  const auto reset = [&] {
    m().find(e)->sibling().versionLevel = 1;
    m().find(e)->sibling().keptText.clear();
  };
  reset();
  sweepStandard(
      host(), "gt3adt",
      [&](std::int32_t& er) {
        return module().call<exp::GT3ADT>(kModel, e, TextIn{text.data(), 19}, 19, er);
      },
      true, {}, reset,
      // The text is the last write, and the sibling keeps no text to put back: a failure after
      // its work keeps the text, with the level taken back.
      [](const FaultPoint& p) { return p.service == "t3gmad3" && p.afterWork; });
}

}  // namespace
}  // namespace gdt::test
