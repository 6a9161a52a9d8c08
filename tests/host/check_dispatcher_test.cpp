// GT3VTL, called by name through the binder: each record type handed to its checker in the form
// the checker takes, the already-defined answer turned into 18126 or warning 18124, the
// dispatcher's own refusals, and the fault sweep with the codes the checkers give.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Classification;
using minihost::model::Id;
using Handles = std::array<std::int32_t, 6>;

// This is the code the fault sweep makes failing calls report. It differs from the codes below, so
// a failure the dispatcher must turn into 18100 cannot be mistaken for one passed on unchanged.
constexpr std::int32_t kInjected = 9999;
constexpr Code kInternal = 18100, kBadArgument = 18151, kWrongType = 18104, kAlreadyDefined = 18126,
               kAlreadyDefinedWarning = 18124;
// Written to all six handles before a call. It is non-zero, so a later comparison with six zeros
// proves that the call cleared the handles and did not merely leave them alone.
constexpr std::int32_t kStale = 777;

// A ToleranceDefinition as the host passes it: full-size arrays, whatever lies past a count.
struct Def {
  // A case that names only some fields relies on these defaults: `{.type = 5, .nInt = 7}` still
  // has subtype 2 and zero real and text counts, so only the named field can cause the refusal.
  std::int32_t type = 2;
  std::int32_t subtype = 2;
  std::int32_t nInt = 0;
  // The count and the array are set independently. Several cases put telling values past the
  // count, which must not reach a checker.
  std::array<std::int32_t, 6> ints{};
  std::int32_t nReal = 0;
  std::array<double, 3> reals{};
  std::int32_t nStr = 0;
  // This may hold fewer entries than `nStr` says, because `call` fills the rest of the buffer with
  // blanks. `nStr = 24` with no entries therefore means 24 blank texts.
  std::vector<std::string> strs = {};  // up to 24, each blank-padded to 8
};

// One warning of a list, read back from the six stacks.
struct Warning {
  std::int32_t code = 0;
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::vector<std::string> texts;
  friend bool operator==(const Warning&, const Warning&) = default;
};
// Together with the printer for Outcome this lets a failed comparison show codes and values, since
// gtest picks up an operator<< found in the type's own namespace.
std::ostream& operator<<(std::ostream& os, const Warning& w) {
  os << w.code << " ints";
  for (auto i : w.ints) os << " " << i;
  os << " reals";
  for (auto r : w.reals) os << " " << r;
  for (const auto& t : w.texts) os << " '" << t << "'";
  return os;
}

// What a call gave back: status, code, the already-defined answer of a checker (-1 for the
// dispatcher) and the warnings of the list it handed over, which is freed once read.
struct Outcome {
  // The -1 defaults mark what was not written. `dispatch` leaves `answer` at -1, and `expected`
  // resets the checker's answer to -1 so that the two outcomes can be compared whole.
  int status = -1;
  std::int32_t err = -1;
  std::int32_t answer = -1;
  std::vector<Warning> warnings;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << "status " << o.status << " err " << o.err << " answer " << o.answer << " [";
  for (const Warning& w : o.warnings) os << " {" << w << "}";
  return os << " ]";
}

// Pads or cuts to exactly 8 characters: "H7" gets six blanks, "PARE_CHO" stays as it is, and an
// empty string becomes eight blanks.
std::string field(const std::string& s) { return (s + std::string(8, ' ')).substr(0, 8); }

// What the dispatcher gives for what its checker gave: the answer turned into warning 18124
// (types 2 to 4) or 18126 (datum family).
Outcome expected(Outcome checker, bool datum) {
  // The answer is kept before it is wiped from the outcome, because everything below depends on it
  // while the result must carry -1 like a dispatcher outcome.
  const std::int32_t answer = checker.answer;
  checker.answer = -1;
  // Only an answer of 1 changes anything. Otherwise the checker's status, code and warnings are
  // expected back as they are.
  if (answer != 1) return checker;
  if (datum) {
    // These refusals give way to 18126 once the answer is 1. Another failure code passes through:
    // {1, 18111, answer 1} becomes 18126, while {1, 36, answer 1} keeps 36.
    static const std::vector<Code> replaced = {18110, 18111, 18188, 18163};
    // An accepted datum is refused as well when the answer is 1. The checker's warnings stay in
    // the expected outcome, since 18126 is the one refusal that may hand back a list.
    if (checker.status == 0 ||
        std::find(replaced.begin(), replaced.end(), checker.err) != replaced.end())
      return {1, kAlreadyDefined, -1, checker.warnings};
    return checker;
  }
  // The warning goes last, after those of the checker, and only onto an accepted check. A refused
  // check of types 2 to 4 keeps its own code and gets no 18124.
  if (checker.status == 0) checker.warnings.push_back({kAlreadyDefinedWarning, {}, {}, {}});
  return checker;
}

class CheckDispatcher : public HostTest {
 protected:
  // Derived fixtures must run this first, as it creates the part. `owner` is a short name for the
  // part's owner, on which most cases are checked.
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
    owner = part.owner;
  }
  minihost::model::Model& m() { return host().model(); }

  // GT3VTL with every WarningList handle given non-zero, as a stale list.
  int call(Id on, const Def& d, Handles& h, std::int32_t& err) {
    // The texts lie end to end without separators, 8 characters each, so entry i starts at offset
    // 8 * i.
    std::string texts;
    for (const std::string& s : d.strs) texts += field(s);
    // The buffer is brought to its full 192 characters whatever `strs` holds, so a text count of
    // up to 24 never points past its end.
    texts.resize(24 * 8, ' ');
    h.fill(kStale);
    return module().call<exp::GT3VTL>(kModel, on, d.type, d.subtype, d.nInt, d.ints.data(), d.nReal,
                                      d.reals.data(), d.nStr, TextIn{texts.data(), 8}, h[0], h[1],
                                      h[2], h[3], h[4], h[5], err);
  }

  // The warnings of a list; its stacks are freed.
  std::vector<Warning> take(const Handles& h) {
    std::vector<Warning> out;
    // Copies item `i`, counted from 1, after checking that the stack exists and is long enough.
    // When the check fails the test is marked failed and the target is left untouched, so reading
    // goes on without a bad access.
    auto item = [&](std::int32_t handle, std::int32_t i, void* into, std::size_t n) {
      const minihost::WorkStack* s = host().stack(handle);
      EXPECT_TRUE(s && i <= s->count()) << "stack " << handle << " item " << i;
      if (s && i <= s->count()) std::memcpy(into, s->item(i), n);
    };
    // The code stack sets the number of warnings. If there is no such stack the loop does not run
    // and the list reads as empty, which is how six zero handles come out.
    const minihost::WorkStack* codes = host().stack(h[0]);
    // These positions run on across the warnings, because all of them share one stack of integers,
    // one of reals and one of texts. If the first warning has counts {2, 0, 1}, the second starts
    // at integer 3 and text 2.
    std::int32_t oi = 0, orl = 0, ot = 0;
    for (std::int32_t k = 1; codes && k <= codes->count(); ++k) {
      Warning w;
      item(h[0], k, &w.code, 4);
      // Holds how many integers, reals and texts belong to this warning, in that order. It stays
      // zero if the item cannot be read, so nothing is then taken from the shared stacks.
      std::array<std::int32_t, 3> n{};
      item(h[1], k, n.data(), 12);
      for (std::int32_t i = 0; i < n[0]; ++i) item(h[2], ++oi, &w.ints.emplace_back(), 4);
      for (std::int32_t i = 0; i < n[1]; ++i) item(h[3], ++orl, &w.reals.emplace_back(), 8);
      for (std::int32_t i = 0; i < n[2]; ++i) {
        char t[80];
        std::int32_t len = 0;
        item(h[4], ++ot, t, 80);
        // Uses the position already advanced by the line before: a text and its length have the
        // same index in their two stacks, so these two reads must stay in this order.
        item(h[5], ot, &len, 4);
        // The clamp keeps a wrong length from reading beyond the 80 characters of `t`.
        w.texts.emplace_back(t, static_cast<std::size_t>(std::clamp(len, 0, 80)));
      }
      out.push_back(w);
    }
    // The caller's array still holds the old numbers afterwards, so a list must be taken once
    // only. Tests that check the ledger rely on this release having happened.
    for (std::int32_t s : h)
      if (s != 0) host().freeStack(s);
    return out;
  }

  Outcome dispatch(Id on, const Def& d) {
    Outcome o;
    Handles h{};
    o.status = call(on, d, h, o.err);
    // The handles were stale before the call, so this also catches a refusal that never wrote
    // them. 18126 is left out because it may carry the datum check's warnings.
    if (o.status != 0 && o.err != kAlreadyDefined) {
      EXPECT_EQ(h, Handles{}) << "a refusal but 18126 hands back six zero handles";
    }
    o.warnings = take(h);
    return o;
  }
  Outcome dispatch(const Def& d) { return dispatch(owner, d); }

  // The checkers called directly, with the arguments the dispatcher is to hand them.
  Outcome datumCheck(Id on, std::int32_t subtype, const std::string& label, std::int32_t n) {
    // The padded copy is a local because only a pointer to it is passed on, and it has to live
    // until the call returns. The length `n` comes separately, so a case can also pass a wrong
    // one.
    const std::string f = field(label);
    Outcome o;
    Handles h{};
    o.status = module().call<exp::GT3VRF>(kModel, on, subtype, TextIn{f.data(), 8}, n, o.answer,
                                          h[0], h[1], h[2], h[3], h[4], h[5], o.err);
    o.warnings = take(h);
    return o;
  }
  Outcome type2Check(Id on, std::int32_t subtype, std::int32_t second, std::int32_t modifier,
                     double v, std::int32_t more, std::array<double, 2> values) {
    Outcome o;
    Handles h{};
    // The 0 and this array are passed unchanged by the type 2, size and type 4 wrappers, so their
    // cases vary only the arguments that depend on the definition.
    const std::int32_t none[1] = {0};
    o.status =
        module().call<exp::GT3VTF>(kModel, on, subtype, second, modifier, v, more, values.data(), 0,
                                   none, o.answer, h[0], h[1], h[2], h[3], h[4], h[5], o.err);
    o.warnings = take(h);
    return o;
  }
  Outcome sizeCheck(Id on, std::int32_t subtype, std::int32_t kind, const std::string& first,
                    const std::string& second, std::int32_t length, std::array<double, 3> values) {
    // Both texts travel in one buffer of 16 characters, the second starting at offset 8. An absent
    // second text is therefore eight blanks and not a missing pointer.
    const std::string texts = field(first) + field(second);
    Outcome o;
    Handles h{};
    const std::int32_t none[1] = {0};
    o.status = module().call<exp::GT3VTD>(kModel, on, subtype, kind, TextIn{texts.data(), 8},
                                          length, values.data(), 0, none, o.answer, h[0], h[1],
                                          h[2], h[3], h[4], h[5], o.err);
    o.warnings = take(h);
    return o;
  }

  Outcome type4Check(Id on, std::int32_t subtype, std::int32_t nInt,
                     std::array<std::int32_t, 5> ints, std::int32_t nReal,
                     std::array<double, 3> reals, std::int32_t more) {
    Outcome o;
    Handles h{};
    const std::int32_t none[1] = {0};
    o.status = module().call<exp::GT3VTP>(kModel, on, subtype, nInt, ints.data(), nReal,
                                          reals.data(), more, 0, none, o.answer, h[0], h[1], h[2],
                                          h[3], h[4], h[5], o.err);
    o.warnings = take(h);
    return o;
  }
  // A type-4 owner: a TTRS of the part's top face and a side face.
  Id type4Owner() {
    // Each call adds two more owners to the model, so a test calls this once and keeps the Id.
    const Id side = fx::addOwner(m(), kind::kSing, {part.faces[1]});
    return fx::addOwner(m(), kind::kTtrs, {owner, side});
  }

  fx::BoxPart part;
  Id owner = 0;
};

// A definition, the checker called as the dispatcher must call it, and where a case shows a
// fault of the hand-over, the checker called as a faulty dispatcher would call it: the two
// must differ.
struct HandOver {
  const char* what;
  Id on;
  Def def;
  // Stored as a function so that the checker runs when the case is compared, not while the table
  // is built.
  std::function<Outcome()> checker;
  bool datum = false;
  // Left empty where no contrast is wanted; the comparison with a faulty hand-over is then
  // skipped.
  std::function<Outcome()> faulty = {};
};

void expectHandOvers(const std::vector<HandOver>& cases,
                     const std::function<Outcome(Id, const Def&)>& dispatch) {
  for (const HandOver& c : cases) {
    // The expectation is measured from the real checker on the same model, not written down, so a
    // case tests the arguments handed over and not the checker's own rules.
    const Outcome want = expected(c.checker(), c.datum);
    EXPECT_EQ(dispatch(c.on, c.def), want) << c.what;
    if (c.faulty) {
      // Guards the case itself. If the right and the faulty arguments gave the same outcome, the
      // comparison above would pass whichever of them the dispatcher used.
      EXPECT_NE(expected(c.faulty(), c.datum), want)
          << c.what << ": the case does not tell the hand-over from the faulty one";
    }
  }
}

// ---- The hand-over to each checker ----

TEST_F(CheckDispatcher, Type2GetsItsValuesAndTheAdditionalValueWord) {
  // "Already defined" for subtype 2 with second value 0.5, and for subtype 1 with switch word 1.
  fx::addType2(m(), owner, 0, 2, {1, 0}, {0.1, 0.5});
  // The stored pair {7, 1} lets the last case tell its two integers apart: handing them over as 1
  // and 7 instead of 7 and 1 must change the outcome.
  fx::addType2(m(), owner, 1, 1, {7, 1}, {0.1});
  // Captures the arguments by value, since the returned function runs after this lambda has ended.
  const auto vtf = [this](std::int32_t sub, std::int32_t second, std::int32_t modifier, double v,
                          std::int32_t more, std::array<double, 2> values) {
    return [=, this] { return type2Check(owner, sub, second, modifier, v, more, values); };
  };
  // The first real is passed as the value itself, and the additional value word follows from the
  // rest: {0.1, 0.0} with count 2 gives 0, {0.1, 0.5} with count 2 gives 1, and {0.1, 0.5,
  // 0.1000001} gives 2 once the count is 3. Reals past the count become 0.0, as the third does in
  // the second and third cases.
  const std::vector<HandOver> cases = {
      {"no integers: modifier and second value 0, not what lies past the count",
       owner,
       {.type = 2, .subtype = 7, .nInt = 0, .ints = {2, 1}, .nReal = 1, .reals = {0.1}},
       vtf(7, 0, 0, 0.1, 0, {0.0, 0.0}),
       false,
       vtf(7, 1, 2, 0.1, 0, {0.0, 0.0})},
      {"two reals, the second 0.0: word 0",
       owner,
       {.type = 2, .subtype = 3, .nInt = 1, .ints = {2}, .nReal = 2, .reals = {0.1, 0.0, 0.5}},
       vtf(3, 0, 2, 0.1, 0, {0.0, 0.0}),
       false,
       vtf(3, 0, 2, 0.1, 1, {0.0, 0.0})},
      {"two reals: word 1, the third not handed over",
       owner,
       {.type = 2,
        .subtype = 3,
        .nInt = 1,
        .ints = {2},
        .nReal = 2,
        .reals = {0.1, 0.5, 0.1000001}},
       vtf(3, 0, 2, 0.1, 1, {0.5, 0.0}),
       false,
       vtf(3, 0, 2, 0.1, 2, {0.5, 0.1000001})},
      {"three reals, the second not 0.0: word 2",
       owner,
       {.type = 2,
        .subtype = 3,
        .nInt = 1,
        .ints = {2},
        .nReal = 3,
        .reals = {0.1, 0.5, 0.1000001}},
       vtf(3, 0, 2, 0.1, 2, {0.5, 0.1000001}),
       false,
       vtf(3, 0, 2, 0.1, 1, {0.5, 0.0})},
      {"the second value of a subtype 2 compared",
       owner,
       {.type = 2, .subtype = 2, .nInt = 2, .ints = {1, 0}, .nReal = 2, .reals = {0.3, 0.5}},
       vtf(2, 0, 1, 0.3, 1, {0.5, 0.0})},
      {"first integer the modifier, second the second value",
       owner,
       {.type = 2, .subtype = 1, .nInt = 2, .ints = {7, 1}, .nReal = 1, .reals = {0.1}},
       vtf(1, 1, 7, 0.1, 0, {0.0, 0.0}),
       false,
       vtf(1, 7, 1, 0.1, 0, {0.0, 0.0})},
  };
  // Wrapped in a lambda because `dispatch` is an overloaded member of the fixture and the
  // comparing function is a free one.
  expectHandOvers(cases, [this](Id on, const Def& d) { return dispatch(on, d); });
}

TEST_F(CheckDispatcher, SizeGetsItsKindWordTextsAndPitch) {
  const fx::HolePart hole = fx::addHolePart(host());
  const Id on = hole.holeOwner;
  const auto vtd = [this, on](std::int32_t sub, std::int32_t kind, std::string first,
                              std::string second, std::int32_t length,
                              std::array<double, 3> values) {
    return [=, this] { return sizeCheck(on, sub, kind, first, second, length, values); };
  };
  // Kind is 1 without a text and 2 with one, and the length is that of the first text without its
  // blanks: 2 for "H7", 8 for "MTHR_CHO". A second text is handed over for the thread only, so the
  // "8H" beside the fit code "H7" must vanish. With two reals the thread's third value becomes
  // 1.0; with three the given one is kept, even when it is 0.0.
  const std::vector<HandOver> cases = {
      {"no text: kind 1, a blank text of length 0",
       on,
       {.type = 3, .subtype = 1, .nReal = 2, .reals = {0.1, -0.1}, .nStr = 0, .strs = {"Q7"}},
       vtd(1, 1, "", "", 0, {0.1, -0.1, 0.0}),
       false,
       vtd(1, 2, "Q7", "", 2, {0.1, -0.1, 0.0})},
      {"a fit code: kind 2, its significant length, no second text",
       on,
       {.type = 3, .subtype = 1, .nStr = 2, .strs = {"H7", "8H"}},
       vtd(1, 2, "H7", "", 2, {0.0, 0.0, 0.0})},
      {"a keyword with its limits",
       on,
       {.type = 3,
        .subtype = 1,
        .nReal = 3,
        .reals = {0.1, -0.1, 0.0},
        .nStr = 1,
        .strs = {"PARE_CHO"}},
       vtd(1, 2, "PARE_CHO", "", 8, {0.1, -0.1, 0.0})},
      {"a thread with two reals: pitch 1.0",
       on,
       {.type = 3, .subtype = 1, .nReal = 2, .nStr = 2, .strs = {"MTHR_CHO", "6H"}},
       vtd(1, 2, "MTHR_CHO", "6H", 8, {0.0, 0.0, 1.0}),
       false,
       vtd(1, 2, "MTHR_CHO", "6H", 8, {0.0, 0.0, 0.0})},
      {"a thread with three reals: its own pitch",
       on,
       {.type = 3,
        .subtype = 1,
        .nReal = 3,
        .reals = {0.0, 0.0, 0.0},
        .nStr = 2,
        .strs = {"MTHR_CHO", "6H"}},
       vtd(1, 2, "MTHR_CHO", "6H", 8, {0.0, 0.0, 0.0}),
       false,
       vtd(1, 2, "MTHR_CHO", "6H", 8, {0.0, 0.0, 1.0})},
      {"a thread's class is the second text",
       on,
       {.type = 3,
        .subtype = 1,
        .nReal = 3,
        .reals = {0.0, 0.0, 1.5},
        .nStr = 2,
        .strs = {"MTHR_CHO", "8H"}},
       vtd(1, 2, "MTHR_CHO", "8H", 8, {0.0, 0.0, 1.5}),
       false,
       vtd(1, 2, "MTHR_CHO", "", 8, {0.0, 0.0, 1.5})},
      {"a thread's class past the count is blank",
       on,
       {.type = 3,
        .subtype = 1,
        .nReal = 3,
        .reals = {0.0, 0.0, 1.5},
        .nStr = 1,
        .strs = {"MTHR_CHO", "8H"}},
       vtd(1, 2, "MTHR_CHO", "", 8, {0.0, 0.0, 1.5}),
       false,
       vtd(1, 2, "MTHR_CHO", "8H", 8, {0.0, 0.0, 1.5})},
  };
  expectHandOvers(cases, [this](Id o, const Def& d) { return dispatch(o, d); });
}

TEST_F(CheckDispatcher, Type4GetsTheCallersCountsAndItsAdditionalValueWord) {
  const Id on = type4Owner();
  // Read from the model, so that the case with a second real other than 0.0 follows the model's
  // tolerance and not a number repeated here.
  const double t1 = m().tolerances[0];
  const auto vtp = [this, on](std::int32_t sub, std::int32_t nInt, std::array<std::int32_t, 5> ints,
                              std::int32_t nReal, std::array<double, 3> reals, std::int32_t more) {
    return [=, this] { return type4Check(on, sub, nInt, ints, nReal, reals, more); };
  };
  // Unlike type 2, the word is only 0 or 1 here, and the checker also gets both counts. The
  // integer count is cut to the size of its buffer: 6 given becomes 5, and the sixth integer, 9,
  // is dropped. With counts of 1 and 1, the integers {1, 126, 7, 3} arrive as {1, 0, 0, 0, 0} and
  // the reals {0.1, 5.0, 0.2} as {0.1, 0.0, 0.0}.
  const std::vector<HandOver> cases = {
      {"two reals, the second 0.0: word 0",
       on,
       {.type = 4, .subtype = 1, .nInt = 2, .ints = {1, 1}, .nReal = 2, .reals = {0.1, 0.0, 0.2}},
       vtp(1, 2, {1, 1, 0, 0, 0}, 2, {0.1, 0.0, 0.0}, 0),
       false,
       vtp(1, 2, {1, 1, 0, 0, 0}, 2, {0.1, 0.0, 0.0}, 1)},
      {"three reals, the second not 0.0: word 1",
       on,
       {.type = 4, .subtype = 1, .nInt = 2, .ints = {1, 1}, .nReal = 3, .reals = {0.1, t1, 0.0}},
       vtp(1, 2, {1, 1, 0, 0, 0}, 3, {0.1, t1, 0.0}, 1),
       false,
       vtp(1, 2, {1, 1, 0, 0, 0}, 3, {0.1, t1, 0.0}, 0)},
      {"what lies past the counts is 0 and 0.0",
       on,
       {.type = 4,
        .subtype = 1,
        .nInt = 1,
        .ints = {1, 126, 7, 3},
        .nReal = 1,
        .reals = {0.1, 5.0, 0.2}},
       vtp(1, 1, {1, 0, 0, 0, 0}, 1, {0.1, 0.0, 0.0}, 0)},
      {"six integers: the five of the buffer",
       on,
       {.type = 4, .subtype = 1, .nInt = 6, .ints = {1, 1, 0, 0, 0, 9}, .nReal = 1, .reals = {0.1}},
       vtp(1, 5, {1, 1, 0, 0, 0}, 1, {0.1, 0.0, 0.0}, 0),
       false,
       vtp(1, 6, {1, 1, 0, 0, 0}, 1, {0.1, 0.0, 0.0}, 0)},
  };
  expectHandOvers(cases, [this](Id o, const Def& d) { return dispatch(o, d); });
}

TEST_F(CheckDispatcher, DatumGetsItsLabelAndItsLength) {
  const auto vrf = [this](std::int32_t sub, std::string label, std::int32_t n) {
    return [=, this] { return datumCheck(owner, sub, label, n); };
  };
  // The length must be that of the label and not of its field: "AB" is handed over as 2, and the
  // faulty call with 8 has to come out differently. These cases set `datum`, so an "already
  // defined" answer would be expected as 18126 and not as a warning.
  const std::vector<HandOver> cases = {
      {"a label",
       owner,
       {.type = 1, .subtype = 1, .nStr = 1, .strs = {"AB"}},
       vrf(1, "AB", 2),
       true,
       vrf(1, "AB", 8)},
      {"no text: a blank label of length 0",
       owner,
       {.type = 1, .subtype = 1, .nStr = 0, .strs = {"A"}},
       vrf(1, "", 0),
       true,
       vrf(1, "A", 1)},
      {"a datum-target frame",
       owner,
       {.type = 1, .subtype = 12, .nStr = 1, .strs = {"C"}},
       vrf(12, "C", 1),
       true},
  };
  expectHandOvers(cases, [this](Id o, const Def& d) { return dispatch(o, d); });
}

TEST_F(CheckDispatcher, ASolidThatMustBeUpdatedStopsEveryChecker) {
  const fx::BoxPart stale = fx::addStaleBox(host());
  // One definition for each of the types 1 to 4, so that each of the four checkers is reached once
  // with the same kind of owner.
  const std::vector<Def> cases = {
      {.type = 1, .subtype = 1, .nStr = 1, .strs = {"A"}},
      {.type = 2, .subtype = 2, .nInt = 1, .ints = {1}, .nReal = 1, .reals = {0.1}},
      {.type = 3, .subtype = 1, .nReal = 2, .reals = {0.1, -0.1}},
      {.type = 4, .subtype = 1, .nInt = 2, .ints = {1, 1}, .nReal = 1, .reals = {0.1}},
  };
  for (const Def& d : cases)
    EXPECT_EQ(dispatch(stale.owner, d), (Outcome{1, 18150, -1, {}})) << "type " << d.type;
}

// ---- What gets no check, and the dispatcher's own refusals ----

TEST_F(CheckDispatcher, DatumTargetsAndTypes5And6GetNoCheck) {
  // Types 5 and 6 carry integers and texts within the allowed counts, which shows that they are
  // accepted without a check and not for want of content.
  const std::vector<Def> cases = {
      {.type = 1, .subtype = 111},
      {.type = 1, .subtype = 112},
      {.type = 1, .subtype = 113},
      {.type = 5, .subtype = 0, .nInt = 1, .ints = {3}, .nStr = 1, .strs = {"abc"}},
      {.type = 6, .subtype = 1, .nInt = 1, .ints = {1}, .nStr = 2, .strs = {"A", "B"}},
  };
  for (const Def& d : cases) {
    const std::string what = std::to_string(d.type) + "/" + std::to_string(d.subtype);
    // The log is emptied and both marks are set for each case, so that the counts and comparisons
    // below cover this one call only.
    log().clear();
    markLedger();
    markModel();
    Handles h{};
    // Starts at -1 so that the 0 expected below must have been written by the call.
    std::int32_t err = -1;
    EXPECT_EQ(call(owner, d, h, err), 0) << what;
    EXPECT_EQ(err, 0) << what;
    EXPECT_EQ(h, Handles{}) << what;
    // The log entry for this service serves as the sign that a checker ran; status and code alone
    // would not tell an unchecked definition from an accepted one.
    EXPECT_EQ(log().count("gmuppl"), 0) << what << ": no checker ran";
    expectBalanced(what.c_str());
    expectModelUnchanged(what.c_str());
  }
}

TEST_F(CheckDispatcher, RefusesAWrongTypeAndCountsBeyondTheBuffers) {
  struct Case {
    const char* what;
    Def def;
    Code code;
    const char* text;
  };
  // The count cases use type 5, which has no checker, so 18151 can only come from the dispatcher
  // itself. The upper cases lie one past the limits of 6 integers, 3 reals and 24 texts. The last
  // case is wrong in both ways and fixes the order: counts are looked at before the type.
  const std::vector<Case> cases = {
      {"type 0", {.type = 0}, kWrongType, "WRONG TYPE OF TOLERANCE"},
      {"type 7", {.type = 7}, kWrongType, "WRONG TYPE OF TOLERANCE"},
      {"type -1", {.type = -1}, kWrongType, "WRONG TYPE OF TOLERANCE"},
      {"nInt -1", {.type = 5, .nInt = -1}, kBadArgument, "INVALID ARGUMENT VALUE"},
      {"nInt 7", {.type = 5, .nInt = 7}, kBadArgument, "INVALID ARGUMENT VALUE"},
      {"nReal -1", {.type = 5, .nReal = -1}, kBadArgument, "INVALID ARGUMENT VALUE"},
      {"nReal 4", {.type = 5, .nReal = 4}, kBadArgument, "INVALID ARGUMENT VALUE"},
      {"nStr -1", {.type = 5, .nStr = -1}, kBadArgument, "INVALID ARGUMENT VALUE"},
      {"nStr 25", {.type = 5, .nStr = 25}, kBadArgument, "INVALID ARGUMENT VALUE"},
      {"counts refused before the type",
       {.type = 9, .nInt = 7},
       kBadArgument,
       "INVALID ARGUMENT VALUE"},
  };
  for (const Case& c : cases) {
    log().clear();
    markLedger();
    markModel();
    Handles h{};
    std::int32_t err = -1;
    EXPECT_EQ(call(owner, c.def, h, err), 1) << c.what;
    EXPECT_EQ(err, c.code) << c.what;
    EXPECT_EQ(h, Handles{}) << c.what;
    const auto* report = log().last("asftier");
    // Stops the test here, because the next lines read through the pointer.
    ASSERT_NE(report, nullptr) << c.what;
    EXPECT_EQ(report->routine.substr(0, 6), "GT3VTL") << c.what;
    // Compares one character more than the text, which must be a blank, so that a longer message
    // merely starting with the same words does not pass.
    EXPECT_EQ(report->message.substr(0, std::strlen(c.text) + 1), std::string(c.text) + " ")
        << c.what;
    EXPECT_EQ(log().count("gmuppl"), 0) << c.what << ": no checker ran";
    expectBalanced(c.what);
    expectModelUnchanged(c.what);
  }
}

TEST_F(CheckDispatcher, AcceptsTheFullCountsAndRefusesMissingArrays) {
  // Six integers, three reals and 24 texts are what a definition carries at most.
  const Def full{.type = 2,
                 .subtype = 2,
                 .nInt = 6,
                 .ints = {1, 0, 0, 0, 0, 9},
                 .nReal = 3,
                 .reals = {0.1, 0.0, 0.0},
                 .nStr = 24};
  // Three reals still give word 0 because the second is 0.0. The sixth integer, 9, and the 24
  // blank texts must have no effect on the result.
  EXPECT_EQ(dispatch(full), expected(type2Check(owner, 2, 0, 1, 0.1, 0, {0.0, 0.0}), false));

  Handles h{};
  std::int32_t err = 0;
  const char texts[8] = {'H', '7', ' ', ' ', ' ', ' ', ' ', ' '};
  const double reals[1] = {0.1};
  const std::int32_t ints[1] = {1};
  struct Case {
    const char* what;
    const std::int32_t* ints;
    const double* reals;
    TextIn strs;
  };
  // Each case spoils one argument and keeps the others usable, with all three counts at 1, so the
  // refusal can be put down to that argument. A text width other than 8 is refused like a missing
  // array.
  const std::vector<Case> cases = {
      {"no integers", nullptr, reals, TextIn{texts, 8}},
      {"no reals", ints, nullptr, TextIn{texts, 8}},
      {"no texts", ints, reals, TextIn{nullptr, 8}},
      {"texts of 7", ints, reals, TextIn{texts, 7}},
  };
  for (const Case& c : cases) {
    // Called directly because `call` supplies complete arrays and a width of 8, and so cannot
    // produce these arguments.
    EXPECT_EQ(module().call<exp::GT3VTL>(kModel, owner, 3, 1, 1, c.ints, 1, c.reals, 1, c.strs,
                                         h[0], h[1], h[2], h[3], h[4], h[5], err),
              1)
        << c.what;
    EXPECT_EQ(err, kBadArgument) << c.what;
    EXPECT_EQ(h, Handles{}) << c.what;
  }
}

// ---- The already-defined answer ----

TEST_F(CheckDispatcher, AlreadyDefinedIsWarning18124ForTypes2To4) {
  const fx::HolePart hole = fx::addHolePart(host());
  fx::addType2(m(), owner, 0, 2, {1, 0}, {0.1, 0.5});
  fx::addSize(m(), hole.holeOwner, 0, 1, {1}, 0.1, -0.1);
  // A type-4 record of the same subtype with the same further value.
  const Id on4 = type4Owner();
  // Record and definition share the further value 5 but differ in their other integers and in the
  // tolerance value, so the answer must rest on less than full equality.
  fx::addType4(m(), on4, 0, 1, {2, 111, 5, 0}, {0.3});
  const Outcome direct = type4Check(on4, 1, 3, {1, 1, 5, 0, 0}, 1, {0.1, 0.0, 0.0}, 0);
  // Pins down first that the checker itself accepts and answers 1. Without this, a missing warning
  // below could be the checker's doing as well as the dispatcher's.
  EXPECT_EQ(direct.status, 0);
  EXPECT_EQ(direct.answer, 1);
  struct Case {
    const char* what;
    Id on;
    Def def;
  };
  // The first value of each definition differs from that of the stored record, for instance 0.3
  // against 0.1 for type 2. A changed tolerance value does not make it a new tolerance.
  const std::vector<Case> cases = {
      {"type 4",
       on4,
       {.type = 4, .subtype = 1, .nInt = 3, .ints = {1, 1, 5}, .nReal = 1, .reals = {0.1}}},
      {"type 2",
       owner,
       {.type = 2, .subtype = 2, .nInt = 2, .ints = {1, 0}, .nReal = 2, .reals = {0.3, 0.5}}},
      {"size",
       hole.holeOwner,
       {.type = 3, .subtype = 1, .nInt = 1, .ints = {1}, .nReal = 2, .reals = {0.2, -0.1}}},
  };
  for (const Case& c : cases) {
    markLedger();
    const Outcome o = dispatch(c.on, c.def);
    EXPECT_EQ(o.status, 0) << c.what;
    EXPECT_EQ(o.err, 0) << c.what;
    // Has to stop the test, as `back()` on an empty list is undefined.
    ASSERT_FALSE(o.warnings.empty()) << c.what;
    EXPECT_EQ(o.warnings.back(), (Warning{kAlreadyDefinedWarning, {}, {}, {}})) << c.what;
    // The warning must be the last one and must occur once. Warnings of the checker may stand
    // before it, so the list is not compared as a whole.
    EXPECT_EQ(std::count_if(o.warnings.begin(), o.warnings.end(),
                            [](const Warning& w) { return w.code == kAlreadyDefinedWarning; }),
              1)
        << c.what;
    expectBalanced(c.what);
  }
}

class DatumAlreadyDefined : public CheckDispatcher {
 protected:
  // The base set-up runs first because it creates the part and the owner. The frame brings a part
  // of its own, so `frame.part` and the inherited `part` are different things.
  void SetUp() override {
    CheckDispatcher::SetUp();
    frame = fx::addDatumReferenceFrame(host());
  }
  // A datum built from datums A and B whose second constituent is as wide as the owner
  // (warning 18112), already holding a built datum when `held`.
  Id builtDatum(bool held) {
    const Id a = frame.owners[0], b = frame.owners[1];
    const Id o = fx::addOwner(m(), kind::kTtrs, {b, a}, frame.part.set);
    // The classification is set by hand, and the expectation makes a rejected one show up here and
    // not as an odd result in a later check.
    EXPECT_TRUE(m().setClassification(o, {2, 2, 1, 222, 0, 0}));
    if (held) fx::addDatum(m(), o, 1001, "");
    return o;
  }
  fx::DatumFrameFixture frame;
};

TEST_F(DatumAlreadyDefined, Is18126InPlaceOfTheDatumChecksRefusals) {
  const Id a = frame.owners[0];
  struct Case {
    const char* what;
    const char* standard;
    std::string label;
    Code checkers;  // what the datum check itself gives after its answer
  };
  // A holds datum "A": each label is answered "already defined"; what the check finds after
  // the answer gives way to 18126, and the datum check's code is the failed call's status.
  const std::vector<Case> cases = {
      {"a free label", "ISO", "D", 0},
      {"a label taken in the set", "ISO", "B", 18111},
      {"no label", "ISO", "", 18110},
      {"a bad character", "ISO", "A-", 18110},
      {"a letter the standard forbids first", "ANSI", "I", 18188},
  };
  for (const Case& c : cases) {
    // Set anew for each case, so that no case depends on the standard left by the one before.
    m().setDraftingStandard(c.standard);
    const Def d{.type = 1, .subtype = 1, .nStr = c.label.empty() ? 0 : 1, .strs = {c.label}};
    // The direct call comes before the marks, so its effects do not count in the balance. It also
    // proves that the answer is 1 and which code the check gives, before the dispatcher is judged.
    const Outcome direct = datumCheck(a, 1, c.label, static_cast<std::int32_t>(c.label.size()));
    EXPECT_EQ(direct.answer, 1) << c.what;
    EXPECT_EQ(direct.err, c.checkers) << c.what;
    markLedger();
    markModel();
    EXPECT_EQ(dispatch(a, d), (Outcome{1, kAlreadyDefined, -1, {}})) << c.what;
    const auto* report = log().last("asftier");
    ASSERT_NE(report, nullptr);
    // 25 characters of text and one blank.
    EXPECT_EQ(report->message.substr(0, 26), "TOLERANCE ALREADY DEFINED ") << c.what;
    const auto* signalled = log().last("asilerr");
    ASSERT_NE(signalled, nullptr) << c.what;
    // The signalled code stays that of the datum check although the caller gets 18126: the label
    // "B" signals 18111, and the free label "D" signals 0.
    EXPECT_EQ(signalled->code, c.checkers) << c.what;
    expectBalanced(c.what);
    expectModelUnchanged(c.what);
  }
}

TEST_F(DatumAlreadyDefined, HandsBackTheWarningsTheDatumCheckAppended) {
  const Def d{.type = 1, .subtype = 2};
  // Not yet held: accepted with the warning.
  EXPECT_EQ(dispatch(builtDatum(false), d), (Outcome{0, 0, -1, {{18112, {}, {}, {}}}}));
  // Held: 18126, with the list for the caller to release, and no warning 18124.
  const Id o = builtDatum(true);
  markLedger();
  // `call` is used in place of `dispatch` so that the handles can be looked at before the list is
  // read and freed.
  Handles h{};
  std::int32_t err = 0;
  EXPECT_EQ(call(o, d, h, err), 1);
  EXPECT_EQ(err, kAlreadyDefined);
  EXPECT_NE(h[0], 0);
  // Reading the list also frees it, which must happen before the balance is checked.
  EXPECT_EQ(take(h), (std::vector<Warning>{{18112, {}, {}, {}}}));
  expectBalanced();
}

TEST_F(DatumAlreadyDefined, ARefusalAfterAWarningHandsBackNoList) {
  // B lacks one of its two targets: 18163 after warning 18112, and 18126 in its place once the
  // owner holds a built datum.
  m().erase(frame.targets[1][0]);
  const Def d{.type = 1, .subtype = 2};
  EXPECT_EQ(dispatch(builtDatum(false), d), (Outcome{1, 18163, -1, {}}));
  const Id held = builtDatum(true);
  // Shows that the checker gives its answer of 1 even though it refuses, and that warning 18112 is
  // gone by then. The dispatcher can thus return 18126 without any warnings.
  EXPECT_EQ(datumCheck(held, 2, "", 0), (Outcome{1, 18163, 1, {}}));
  EXPECT_EQ(dispatch(held, d), (Outcome{1, kAlreadyDefined, -1, {}}));
}

TEST_F(DatumAlreadyDefined, AFailedCallAfterTheAnswerPassesAsItIs) {
  // The datum check classifies the owner after answering: that call's failure is no 18126.
  const Id o = builtDatum(true);
  const Def d{.type = 1, .subtype = 2};
  // Makes the first call of this service fail with 36. That code is not among the refusals
  // replaced by 18126, so it has to reach the caller unchanged, with zero handles.
  host().faults().failCall("gt3rcl", 1, 36);
  Handles h{};
  std::int32_t err = 0;
  EXPECT_EQ(call(o, d, h, err), 1);
  host().faults().clear();
  EXPECT_EQ(err, 36);
  EXPECT_EQ(h, Handles{});
}

// ---- The fault sweep ----

// Each call that reports a status failed in turn. A checker's call gives the code the checker
// gives for it, called directly with the same failure (with 18126 in place of its refusals
// after an "already defined" answer); the dispatcher's own calls, crcsup and the append of
// 18124, map theirs: 18100 for the injected code. A refusal hands back six zero handles.
class CheckDispatcherSweep : public DatumAlreadyDefined {
 protected:
  // `checker` calls the checker directly; `ownCrcsup` whether the dispatcher asks crcsup first.
  void sweep(Id on, const Def& d, bool datum, bool ownCrcsup,
             const std::function<Outcome()>& checker, const std::string& what) {
    // This and the handles below are shared by the functions given to the sweep: `.call` fills
    // them, and `.check` and `.handed` read what the latest call left.
    Outcome last;
    Handles h{};
    // Translates a position in the dispatcher's run into one in a direct checker call. If the
    // dispatcher asks crcsup first, its second crcsup is the checker's first; position 1 becomes
    // 0, which is no call of the checker.
    const auto shifted = [&](const std::string& service, std::int32_t k) {
      return ownCrcsup && service == "crcsup" ? k - 1 : k;
    };
    const auto expectedCode = [&](const FaultPoint& p) -> Code {
      if (shifted(p.service, p.k) < 1) return kInternal;  // the dispatcher's crcsup
      // The faults still set from the dispatcher's run are dropped first; the positions differ in
      // a direct call and are set again below.
      host().faults().clear();
      // Failures that stay in force at this fault point are repeated too, so that the checker
      // takes the same path as it did under the dispatcher.
      for (const CallRef& c : p.kept)
        host().faults().failCall(c.service, shifted(c.service, c.k), kInjected);
      host().faults().failCall(p.service, shifted(p.service, p.k), kInjected, false,
                               p.afterWork ? fx::When::AfterWork : fx::When::Instead);
      const Outcome direct = checker();
      // Must be read before the faults are cleared. A fault that did not fire means the checker
      // never makes that call, so the failure belongs to the dispatcher.
      const bool inChecker = host().faults().allFired();
      host().faults().clear();
      if (!inChecker) return kInternal;  // the append of 18124
      // Comparing codes makes sense only if the checker refuses too. If it tolerated the failure,
      // its outcome would hold no code to expect.
      EXPECT_EQ(direct.status, 1) << what << " " << p << ": the checker itself goes on";
      return expected(direct, datum).err;
    };
    sweepFaults(host(), {.routine = "gt3vtl",
                         .call =
                             [&](std::int32_t& e) {
                               const int s = call(on, d, h, e);
                               last.status = s;
                               last.err = e;
                               return s;
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               // Whichever call fails, the dispatcher must refuse; a failure
                               // quietly ignored shows up here.
                               EXPECT_EQ(status, 1) << what << " " << p;
                               EXPECT_EQ(e, expectedCode(p)) << what << " " << p;
                               if (e != kAlreadyDefined) {
                                 EXPECT_EQ(h, Handles{}) << what << " " << p;
                               }
                             },
                         .code = kInjected,
                         .handed =
                             [&] {
                               Handed out;
                               // A list reaches the caller only on success or with 18126. After
                               // any other refusal nothing is reported as handed over, so a stack
                               // still in existence then is not excused.
                               if (last.status == 0 || last.err == kAlreadyDefined)
                                 for (std::int32_t s : h) out.stacks.push_back(s);
                               return out;
                             }});
  }
};

TEST_F(CheckDispatcherSweep, Type2AndItsWarning18124) {
  fx::addType2(m(), owner, 0, 2, {1, 0}, {0.1, 0.5});
  fx::addType2(m(), owner, 1, 3, {0, 0}, {0.01, 2.0});
  const Def d{.type = 2, .subtype = 2, .nInt = 2, .ints = {1, 0}, .nReal = 2, .reals = {0.3, 0.5}};
  // The arguments are those `d` must lead to: modifier 1, second value 0, value 0.3, and word 1
  // with 0.5, because there are two reals and the second is not 0.0.
  const auto checker = [&] { return type2Check(owner, 2, 0, 1, 0.3, 1, {0.5, 0.0}); };
  // An undisturbed run first. If it did not end with 18124, the sweep would never reach the append
  // of that warning and would pass without testing it.
  const Outcome clean = dispatch(d);
  ASSERT_EQ(clean.status, 0);
  ASSERT_EQ(clean.warnings.back().code, kAlreadyDefinedWarning);
  sweep(owner, d, false, false, checker, "type 2");
}

TEST_F(CheckDispatcherSweep, Type4AndItsWarning18124) {
  const Id on = type4Owner();
  fx::addType4(m(), on, 0, 1, {2, 111, 5, 0}, {0.3});
  // Placed on the box part's owner, which is one of the two constituents of the type-4 owner and
  // not that owner itself.
  fx::addType2(m(), owner, 0, 2, {0, 0}, {0.9});
  // The second real, 0.05, is not 0.0, so the checker has to be called with word 1.
  const Def d{
      .type = 4, .subtype = 1, .nInt = 3, .ints = {1, 1, 5}, .nReal = 2, .reals = {0.1, 0.05}};
  const auto checker = [&] { return type4Check(on, 1, 3, {1, 1, 5, 0, 0}, 2, {0.1, 0.05, 0}, 1); };
  const Outcome clean = dispatch(on, d);
  ASSERT_EQ(clean.status, 0) << clean;
  ASSERT_EQ(clean.warnings.back().code, kAlreadyDefinedWarning);
  sweep(on, d, false, false, checker, "type 4");
}

TEST_F(CheckDispatcherSweep, SizeWithAFitCodeAndAThread) {
  const fx::HolePart hole = fx::addHolePart(host());
  const Id on = hole.holeOwner;
  fx::addSize(m(), on, 0, 1, {1}, 0.1, -0.1);
  const Def fit{.type = 3, .subtype = 1, .nStr = 1, .strs = {"H7"}};
  // The last flag is true here, unlike for types 2 and 4: the dispatcher makes a crcsup call of
  // its own before the checker's, and the positions have to be shifted by one.
  sweep(
      on, fit, false, true,
      [&] {
        return sizeCheck(on, 1, 2, "H7", "", 2, {0, 0, 0});
      },
      "fit code");
  // Two reals and a thread, so the direct call must use the pitch 1.0 that the dispatcher puts in.
  const Def thread{.type = 3, .subtype = 1, .nReal = 2, .nStr = 2, .strs = {"MTHR_CHO", "6H"}};
  sweep(
      on, thread, false, true,
      [&] {
        return sizeCheck(on, 1, 2, "MTHR_CHO", "6H", 8, {0, 0, 1.0});
      },
      "thread");
}

TEST_F(CheckDispatcherSweep, DatumLabelAndBuiltDatumAlreadyDefined) {
  // An owner on a face of its own in the same set, holding no datum, so this sweep covers the path
  // without an "already defined" answer.
  const Id fresh = fx::addOwner(m(), kind::kSing, {frame.part.faces[3]}, frame.part.set);
  const Def label{.type = 1, .subtype = 1, .nStr = 1, .strs = {"D"}};
  sweep(
      fresh, label, true, true, [&] { return datumCheck(fresh, 1, "D", 1); }, "label");
  // A already holds a datum: no failed call of the label's checks reads as 18126.
  const Id a = frame.owners[0];
  sweep(
      a, label, true, true, [&] { return datumCheck(a, 1, "D", 1); }, "label held");
  const Id held = builtDatum(true);
  // No text is given, and the sweep is told that the dispatcher makes no crcsup call of its own,
  // unlike in the two label sweeps above.
  const Def built{.type = 1, .subtype = 2};
  sweep(
      held, built, true, false, [&] { return datumCheck(held, 2, "", 0); }, "built datum held");
}

}  // namespace
}  // namespace gdt::test
