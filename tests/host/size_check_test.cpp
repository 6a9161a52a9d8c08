// The size-tolerance check GT3VTD, called by name through the binder: refusals, fit codes
// through the host's ISO tables, threads, warnings, the already-defined answer, and its sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "minihost/services/services.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"

namespace gdt::test {
namespace {

using minihost::model::Id;
namespace fx = minihost::testing;

// The tests below pair these codes with the input that provokes them. 18151 answers a kind outside
// 1 and 2, subtype 4, a negative exclusion count or a text length of 9; 18104 answers a thread or
// a fit code under subtype 2; 27 answers a feature that does not suit the subtype.
constexpr Code kBadArgument = 18151, kWrongType = 18104, kInvalidElement = 27;
// 18118 covers both an unknown fit code and a known one for which the subtype determines no size:
// H7 on the hole passes with subtype 1 and is refused with subtype 5.
constexpr Code kWrongFit = 18118, kBadPitch = 18109, kBadClass = 18129, kReversed = 18115;
constexpr Code kSolid = 18150;

using Handles = std::array<std::int32_t, 6>;

// One warning as the list holds it.
struct W {
  std::int32_t code = 0;
  // How many entries of each sort belong to a warning is not fixed by its code here; the counts
  // stored beside the code tell the reader how many to take.
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::vector<std::string> texts;  // trimmed, with their lengths checked on reading
  // The reals are compared exactly, so an expected value must be the very double that the routine
  // computes, such as 0.2 for 0.1 minus -0.1 or 25.0 for 15 minus -10.
  friend bool operator==(const W&, const W&) = default;
};
// googletest finds this operator through the namespace of W and uses it to print both lists when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const W& w) {
  os << w.code << " ints";
  for (auto v : w.ints) os << " " << v;
  os << " reals";
  for (auto v : w.reals) os << " " << v;
  for (const auto& t : w.texts) os << " [" << t << "]";
  return os;
}

// What one call gave back.
struct Result {
  int status = 0;
  std::int32_t err = 0;
  // Starts at -1, a value no test expects, so a routine that leaves the answer unset fails a check
  // for 0 as well as one for 1.
  std::int32_t answer = -1;
  Handles h{};
  // Goes in with the limits and the pitch and comes back with whatever the routine left there:
  // converted limits for a fit code, zeros for a thread, the input after a refusal.
  std::array<double, 3> values{};
};

// A definition as the dispatcher passes it.
struct Def {
  // The defaults form a definition that is accepted on the hole: subtype 1, limits given as
  // numbers, a zone of 0.2. A test changes just the part it is about.
  std::int32_t subtype = 1;
  std::int32_t kind = 1;
  std::string first;   // 8-character field 1
  std::string second;  // 8-character field 2 (the thread class)
  // Upper limit, lower limit and thread pitch, in that order.
  std::array<double, 3> values{0.1, -0.1, 1.0};
  std::vector<std::int32_t> excluded;
};

// Limits given as numbers (kind 1), or a text (kind 2) with the limits 0.1 and -0.1.
Def limits(std::int32_t subtype, double upper, double lower, std::int32_t kind = 1) {
  Def d;
  d.subtype = subtype;
  d.kind = kind;
  d.values = {upper, lower, 1.0};
  return d;
}
Def coded(std::int32_t subtype, std::string first, std::string second = "", double pitch = 1.0,
          std::int32_t kind = 2) {
  // The limits keep their defaults 0.1 and -0.1 although a text is given. The tests can therefore
  // tell whether the routine kept them (a keyword), replaced them (a fit code) or cleared them (a
  // thread).
  Def d;
  d.subtype = subtype;
  d.kind = kind;
  d.first = std::move(first);
  d.second = std::move(second);
  d.values[2] = pitch;
  return d;
}

// Pads with blanks to the fixed width, so "H7" becomes H7 and six blanks. The text may have at
// most 8 characters: the subtraction is unsigned and would wrap for a longer one.
std::string field(const std::string& s) { return s + std::string(8 - s.size(), ' '); }

// A test arranges owners and stored tolerances in the model, calls run(), and passes the result
// either to expectRefused() or to warnings(). The part is built anew for each test, but changes
// made inside a loop stay in the model until the loop undoes them.
class SizeCheck : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addHolePart(host());
  }
  minihost::model::Model& m() { return host().model(); }

  // Calls the routine with a copy of the values, so the definition stays as given and can be
  // compared with what came back. On success the handles in the result belong to the test, and
  // warnings() releases them.
  Result run(Id owner, const Def& d) {
    // The two fields lie end to end, 8 characters apart. The length passed along is that of the
    // first field without its padding; the second field goes without a length.
    const std::string texts = field(d.first) + field(d.second);
    Result r;
    r.values = d.values;
    const std::int32_t model = 1, length = static_cast<std::int32_t>(d.first.size());
    const auto nEx = static_cast<std::int32_t>(d.excluded.size());
    r.status = module().call<exp::GT3VTD>(model, owner, d.subtype, d.kind, TextIn{texts.data(), 8},
                                          length, r.values.data(), nEx, d.excluded.data(), r.answer,
                                          r.h[0], r.h[1], r.h[2], r.h[3], r.h[4], r.h[5], r.err);
    return r;
  }

  // The warnings of a list, in order; the list's stacks are freed.
  std::vector<W> warnings(Handles& h) {
    // The six stacks are parallel: codes, then a triple of counts for each warning, then integers,
    // reals, 80-character texts and text lengths pooled over all warnings. Counts (0,2,0) and
    // (1,4,0) mean that the first warning owns reals 1 and 2, and the second owns integer 1 and
    // reals 3 to 6.
    std::vector<W> out;
    // Copies n bytes of item i, counted from 1. A missing stack or one that is too short fails the
    // test but is not read, so a wrong count shows up as a failure and not as a crash.
    auto item = [&](std::int32_t handle, std::int32_t i, void* into, std::size_t n) {
      const minihost::WorkStack* s = host().stack(handle);
      EXPECT_TRUE(s && i <= s->count());
      if (s && i <= s->count()) std::memcpy(into, s->item(i), n);
    };
    // If the host knows no stack under the first handle, the loop does not run and the list is
    // empty, which is what a call without warnings is expected to give.
    const minihost::WorkStack* codes = host().stack(h[0]);
    // These positions run on from one warning to the next and are not reset inside the loop,
    // because the pools have no marks between warnings. They are raised before use, so the first
    // item read is number 1.
    std::int32_t oi = 0, orl = 0, ot = 0;
    for (std::int32_t k = 1; codes && k <= codes->count(); ++k) {
      W w;
      item(h[0], k, &w.code, 4);
      std::array<std::int32_t, 3> n{};
      item(h[1], k, n.data(), 12);
      // The new element is filled through its address before the vector grows again, so the
      // pointer is still valid when the bytes are copied.
      for (std::int32_t i = 0; i < n[0]; ++i) item(h[2], ++oi, &w.ints.emplace_back(), 4);
      for (std::int32_t i = 0; i < n[1]; ++i) item(h[3], ++orl, &w.reals.emplace_back(), 8);
      for (std::int32_t i = 0; i < n[2]; ++i) {
        char t[80];
        std::int32_t len = 0;
        item(h[4], ++ot, t, 80);
        // The length has the same position as its text, so the index is advanced by the text
        // alone.
        item(h[5], ot, &len, 4);
        w.texts.emplace_back(t, static_cast<std::size_t>(std::clamp(len, 0, 80)));
        EXPECT_EQ(std::string(t + len, 80 - static_cast<std::size_t>(len)),
                  std::string(80 - static_cast<std::size_t>(len), ' '));
      }
      out.push_back(w);
    }
    // The handles are taken by reference and set to 0 once released, so a second call with the
    // same result frees nothing twice.
    for (std::int32_t& x : h)
      if (x != 0) host().freeStack(x), x = 0;
    return out;
  }

  // A refusal: status 1, the code, six zero handles, the answer 0, the values as given and
  // the mode word as it was.
  void expectRefused(const Result& r, const Def& d, Code code) {
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, code);
    EXPECT_EQ(r.h, Handles{});
    EXPECT_EQ(r.answer, 0);
    // Compared exactly with the input. A routine that wrote converted or cleared limits before it
    // found the reason to refuse would fail here.
    EXPECT_EQ(r.values, d.values);
    EXPECT_EQ(host().siblingModeWord, 0);
  }

  // An owner on a side face read as a cylindrical shaft of the given diameter.
  Id shaft(double diameter) {
    // Overrides the classification and size of the side face's owner. The last argument of the
    // size is its sign, 1 for a shaft where the hole tests use -1. The override stays in the
    // model, so a loop that also uses this owner as a plane or with another size has to clear or
    // replace it.
    minihost::model::Classification c{3, 1, 0, 330, 0, 1};
    m().setClassification(part.sideOwner, c);
    m().setNominalSize(part.sideOwner, diameter, diameter, 1);
    return part.sideOwner;
  }

  fx::HolePart part;
};

// ---- Refusals ----

struct Refusal {
  const char* what;
  Def d;
  Code code;
  const char* text;
};

TEST_F(SizeCheck, RefusalsCarryTheirCodesTextsAndNoWarnings) {
  // Two rows are easy to misread. The thread given as numbers has limits in the right order, 0.1
  // above -0.1, and still gets 18115, so that code does not prove that the limits were reversed.
  // Equal limits are refused too: the upper one must be strictly greater.
  const std::vector<Refusal> cases = {
      {"kind 0", limits(1, 0.1, -0.1, 0), kBadArgument, "INVALID ARGUMENT VALUE"},
      {"kind 3", limits(1, 0.1, -0.1, 3), kBadArgument, "INVALID ARGUMENT VALUE"},
      {"subtype 4", limits(4, 0.1, -0.1), kBadArgument, "INVALID ARGUMENT VALUE"},
      {"subtype 2 thread", coded(2, "MTHR_CHO"), kWrongType, "AUCUN"},
      {"subtype 2 fit code", coded(2, "H7"), kWrongType, "AUCUN"},
      {"unknown fit code", coded(1, "Q7"), kWrongFit, "AUCUN"},
      {"fit code without a size", coded(5, "H7"), kWrongFit, "AUCUN"},
      {"limits equal", limits(1, 0.1, 0.1), kReversed, "AUCUN"},
      {"thread as numbers", coded(1, "MTHR_CHO", "6H", 1.0, 1), kReversed, "AUCUN"},
      {"pitch 0", coded(1, "MTHR_CHO", "6H", 0.0), kBadPitch, "AUCUN"},
      {"thread class 8H", coded(1, "MTHR_CHO", "8H"), kBadClass, "AUCUN"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = run(part.holeOwner, c.d);
    // The cases share one hole owner. This works because a refusal leaves no stacks behind, and
    // the helper checks that along with the mode word.
    expectRefused(r, c.d, c.code);
    EXPECT_EQ(lastMessage(), c.text);
  }
}

TEST_F(SizeCheck, RefusalsNameTheirParameters) {
  const Def pitch = coded(1, "MTHR_CHO", "6H", -0.5);
  expectRefused(run(part.holeOwner, pitch), pitch, kBadPitch);
  // The offending pitch is reported as a real and nothing else numeric, so the integer count has
  // to be 0.
  EXPECT_EQ(ec().intCount, 0);
  ASSERT_EQ(ec().realCount, 1);
  EXPECT_EQ(ec().reals[0], -0.5);

  const Def cls = coded(1, "MTHR_CHO", "H6X");
  expectRefused(run(part.holeOwner, cls), cls, kBadClass);
  ASSERT_EQ(ec().textCount, 1);
  // The class is reported as the full 8-character field with its trailing blanks, not as the three
  // characters that were given.
  EXPECT_EQ(ec().textLen, 8);
  EXPECT_EQ(std::string(ec().text, 8), "H6X     ");

  const Def reversed = limits(5, 0.1, 0.2);
  expectRefused(run(part.holeOwner, reversed), reversed, kReversed);
  ASSERT_EQ(ec().realCount, 2);
  // The limits are reported in the order they were given, upper first, and not sorted: 0.1 and
  // then 0.2.
  EXPECT_EQ(ec().reals[0], 0.1);
  EXPECT_EQ(ec().reals[1], 0.2);

  // A planar face has no size: 27 with (no related element, 130, case 1).
  const Def plane = limits(1, 0.1, -0.1);
  expectRefused(run(part.oppositeOwner, plane), plane, kInvalidElement);
  EXPECT_EQ(lastMessage(), "INVALID ELEMENT TYPE");
  ASSERT_EQ(ec().intCount, 3);
  EXPECT_EQ((std::array<std::int32_t, 3>{ec().ints[0], ec().ints[1], ec().ints[2]}),
            (std::array<std::int32_t, 3>{0, 130, 1}));
}

TEST_F(SizeCheck, FeaturesThatDoNotFitTheSubtypeAreRefused) {
  struct Case {
    const char* what;
    Id owner;
    std::int32_t subtype, featureCase;
  };
  // A width (two planes facing away, code 222) takes no subtype-2 tolerance; a plane takes no
  // subtype 1 or 3.
  for (const Case& c : {Case{"width, subtype 2", part.width, 2, 2},
                        Case{"plane, subtype 3", part.sideOwner, 3, 1}}) {
    SCOPED_TRACE(c.what);
    // The same limits are used for both features, so the refusal comes from the pairing of feature
    // and subtype. The third integer tells the two apart: 2 for the width, 1 for the single plane.
    const Def d = limits(c.subtype, 0.1, -0.1);
    expectRefused(run(c.owner, d), d, kInvalidElement);
    ASSERT_EQ(ec().intCount, 3);
    EXPECT_EQ((std::array<std::int32_t, 3>{ec().ints[0], ec().ints[1], ec().ints[2]}),
              (std::array<std::int32_t, 3>{0, 130, c.featureCase}));
  }
  // Bad arguments: a negative exclusion count, a text length beyond its field.
  Def ex = limits(5, 0.1, -0.1);
  // These two calls bypass run(), which derives the exclusion count and the text length from the
  // definition and so cannot produce a negative count.
  const std::string texts(16, ' ');
  Result r;
  // A length of 9 is one more than the 8-character field can hold. The negative count goes with a
  // null list, so the call has to be refused before the list is read.
  const std::int32_t model = 1, length = 0, badLength = 9, negative = -1, none = 0;
  r.status = module().call<exp::GT3VTD>(
      model, part.holeOwner, ex.subtype, ex.kind, TextIn{texts.data(), 8}, length, ex.values.data(),
      negative, nullptr, r.answer, r.h[0], r.h[1], r.h[2], r.h[3], r.h[4], r.h[5], r.err);
  EXPECT_EQ(r.err, kBadArgument);
  r.status = module().call<exp::GT3VTD>(model, part.holeOwner, ex.subtype, ex.kind,
                                        TextIn{texts.data(), 8}, badLength, ex.values.data(), none,
                                        nullptr, r.answer, r.h[0], r.h[1], r.h[2], r.h[3], r.h[4],
                                        r.h[5], r.err);
  EXPECT_EQ(r.err, kBadArgument);
  EXPECT_EQ(r.h, Handles{});
}

TEST_F(SizeCheck, CaseThreeOwnerTakesItsRelatedElement) {
  // A pattern owner whose related element (set by the fixture) is not planar: case 31.
  const Id owner = fx::addOwner(m(), 3, {part.holeFace});
  m().setClassification(owner, {3, 3, 0, 330, 0, 1});
  // Plants the related element as the host's stored answer for this owner. The refusal below must
  // then name the hole owner as its first integer, where a feature without a related element gives
  // 0.
  m().find(owner)->sibling().answers.relatedElement[owner] = part.holeOwner;
  const Def one = limits(1, 0.1, -0.1);
  expectRefused(run(owner, one), one, kInvalidElement);
  ASSERT_EQ(ec().intCount, 3);
  EXPECT_EQ((std::array<std::int32_t, 3>{ec().ints[0], ec().ints[1], ec().ints[2]}),
            (std::array<std::int32_t, 3>{part.holeOwner, 130, 31}));
  // The same owner passes under subtype 5, so case 31 is a refusal of the subtype and not of the
  // owner.
  Result five = run(owner, limits(5, 0.1, -0.1));
  EXPECT_EQ(five.status, 0);
  EXPECT_EQ(five.err, 0);
  EXPECT_EQ(warnings(five.h), std::vector<W>{});
}

// ---- The feature behind the owner: RelationCode, related elements and components ----

// The three integers of refusal 27: the related element, 130, the case.
std::array<std::int32_t, 3> elementParams(const ErrorContext& c) {
  // Reads the integers only if there are exactly three. Otherwise the result is -1 throughout,
  // which matches no expected triple, so a wrong count fails the comparison.
  return c.intCount == 3 ? std::array<std::int32_t, 3>{c.ints[0], c.ints[1], c.ints[2]}
                         : std::array<std::int32_t, 3>{-1, -1, -1};
}

TEST_F(SizeCheck, PairCodeIsReplacedByTheRelationOfItsTwoSides) {
  // The width's sides are 100 apart; a zone of 150 shows which size was taken (18117), a refusal
  // that the code does not fit subtype 1.
  struct Case {
    const char* what;
    Id owner;
    std::int32_t flag, code, relation;  // relation 0: none given
    bool accepted, sized;
  };
  // The code in the owner's classification gives way to the relation of the two sides if one is
  // stored. In the first row 150 becomes 222 and the size 100 is taken; in the fourth 250 becomes
  // 150, which is refused. With the flag set, 150 is accepted but brings no size. On the hole
  // owner, which has no pair of sides, 150 stays and is refused.
  const std::vector<Case> cases = {
      {"relation of a width", part.width, 0, 150, 222, true, true},
      {"relation of a plane pair", part.width, 0, 552, 110, true, true},
      {"relation 233 read as 253", part.width, 0, 350, 233, true, true},
      {"relation that takes no size", part.width, 0, 250, 150, false, false},
      {"code 233 read as 253", part.width, 0, 233, 0, true, true},
      {"flagged pair: no relation, no size", part.width, 1, 150, 150, true, false},
      {"one side: the code stays", part.holeOwner, 0, 150, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m().setClassification(c.owner, {2, 2, c.flag, c.code, 0, 2});
    if (c.relation != 0) {
      ASSERT_TRUE(fx::setRelationCode(m(), part.sideOwner, part.oppositeOwner, c.relation));
    }
    // The zone is 150, larger than the 100 between the sides, so an accepted case warns exactly
    // when a size was determined.
    const Def d = limits(1, 150.0, 0.0);
    Result r = run(c.owner, d);
    // The relation is stored on the sides, which several cases share, so it has to go before the
    // next one. Left in place, the 150 of the fourth row would also apply to the fifth, which is
    // meant to have no relation. Both resets come before the checks, so the early continue cannot
    // skip them.
    m().find(part.sideOwner)->sibling().answers.relationCode.clear();
    m().clearClassification(c.owner);
    if (!c.accepted) {
      expectRefused(r, d, kInvalidElement);
      EXPECT_EQ(elementParams(ec()), (std::array<std::int32_t, 3>{0, 130, 2}));
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<W> sized = {{18117, {}, {100.0, 150.0}, {}}};
    EXPECT_EQ(warnings(r.h), c.sized ? sized : std::vector<W>{});
  }
}

TEST_F(SizeCheck, CaseThreeOwnerWithAPlanarRelatedElementTakesThePairsSize) {
  // A pattern owner related to a width: case 30. Its inspected set is its components under
  // key 2; the width's own size (7, given) is taken unless its PointedSet is a pair to be
  // examined. The width's sides are SING owners over two host plane elements 100 apart, which
  // are no surface associations: the pair's size is the planes'.
  const Id owner = fx::addOwner(m(), 3, {part.holeFace});
  m().setClassification(owner, {3, 3, 0, 330, 0, 1});
  std::vector<Id> sides;
  for (double x : {100.0, 0.0}) {
    // The normals point away from each other, +x at 100 and -x at 0, so the two planes form a
    // width of 100.
    const Id plane =
        fx::addPlaneElement(m(), fx::planeFrame({x, 0, 0}, {x > 0 ? 1.0 : -1.0, 0, 0}), part.set);
    sides.push_back(fx::addOwner(m(), 1, {plane}, part.set));
  }
  const Id width = fx::addOwner(m(), 20, sides, part.set);
  ASSERT_TRUE(m().setClassification(width, {2, 2, 0, 222, 0, 2}));  // planar, as its faces were
  ASSERT_TRUE(fx::setRelatedElement(m(), owner, width));
  m().setNominalSize(width, 7.0, 7.0, 1);
  ASSERT_TRUE(m().setComponents(owner, 2, {part.sideOwner}));
  // The stored limits 200 and 180 lie wholly above the zone from 0 to 150, which is what raises
  // 18147. The owner gets the same record in the next statement; if it were inspected, a second
  // 18147 would name it.
  fx::addSize(m(), part.sideOwner, 0, 1, {0}, 200.0, 180.0);
  fx::addSize(m(), owner, 0, 1, {0}, 200.0, 180.0);  // the owner is not inspected
  struct Case {
    std::int32_t pairWord;
    double size;
  };
  // The zone of 150 exceeds both candidate sizes, so 18117 appears in either case and its first
  // real shows which one was used: 7 with the word at 0, 100 with the word at 1.
  for (const Case& c : {Case{0, 7.0}, Case{1, 100.0}}) {
    SCOPED_TRACE(c.pairWord);
    m().find(width)->sibling().answers.pointedSetWord = c.pairWord;
    Result r = run(owner, limits(1, 150.0, 0.0));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.answer, 1);
    EXPECT_EQ(warnings(r.h),
              (std::vector<W>{{18117, {}, {c.size, 150.0}, {}},
                              {18147, {part.sideOwner}, {150.0, 0.0, 200.0, 180.0}, {}}}));
  }
  // Subtype 5 passes for a related element that is not planar (case 31) but is refused for a
  // planar one (case 30), so the two cases need separate checks.
  for (std::int32_t subtype : {3, 5}) {
    SCOPED_TRACE(subtype);
    const Def d = limits(subtype, 0.1, -0.1);
    expectRefused(run(owner, d), d, kInvalidElement);
    EXPECT_EQ(elementParams(ec()), (std::array<std::int32_t, 3>{width, 130, 30}));
  }
}

TEST_F(SizeCheck, CaseThreeOwnerWithoutRelatedElementTakesItsFirstComponent) {
  const Id owner = fx::addOwner(m(), 3, {part.holeFace});
  m().setClassification(owner, {3, 3, 0, 330, 0, 1});
  struct Case {
    const char* what;
    std::vector<Id> components;
    std::int32_t subtype, refusedCase;  // 0: accepted
  };
  // The first two rows hold the same components in opposite order. The first component alone
  // decides: the hole gives a size of 20 and is accepted, the plane leads to case 33. With no
  // component or another subtype the case stays 3.
  const std::vector<Case> cases = {
      {"hole first: case 32", {part.holeOwner, part.sideOwner}, 1, 0},
      {"plane first: case 33", {part.sideOwner, part.holeOwner}, 1, 33},
      {"no component", {}, 1, 3},
      {"other subtype", {part.holeOwner}, 5, 3},
  };
  // Inspected: the components under key 1, the second one too.
  fx::addSize(m(), part.sideOwner, 0, 1, {0}, 50.0, 40.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(m().setComponents(owner, 1, c.components));
    // The zone is 15 minus -10, or 25, which exceeds the hole's 20 and raises 18117. The stored
    // limits 50 and 40 on the second component lie above 15 and raise 18147.
    const Def d = limits(c.subtype, 15.0, -10.0);
    Result r = run(owner, d);
    if (c.refusedCase != 0) {
      expectRefused(r, d, kInvalidElement);
      EXPECT_EQ(elementParams(ec()), (std::array<std::int32_t, 3>{0, 130, c.refusedCase}));
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(warnings(r.h),
              (std::vector<W>{{18117, {}, {20.0, 25.0}, {}},
                              {18147, {part.sideOwner}, {15.0, -10.0, 50.0, 40.0}, {}}}));
  }
}

TEST_F(SizeCheck, StaleSolidStopsTheCheck) {
  const fx::BoxPart box = fx::addStaleBox(host());
  // Subtype 5 is used because it needs no nominal size, so the refusal cannot come from a missing
  // size.
  const Def d = limits(5, 0.1, -0.1);
  expectRefused(run(box.owner, d), d, kSolid);
  EXPECT_EQ(lastMessage(), "AUCUN");
}

// ---- Fit codes through the host's ISO tables ----

struct FitCase {
  const char* what;
  bool onShaft;
  // At 0 the test stores no size, and the routine has to get the 20 mm from the geometry.
  double diameter;  // 0: the kernel's hole of 20 mm
  const char* code;
  double upper, lower;  // the published limits
  bool otherKind;       // 18127
};

TEST_F(SizeCheck, FitCodesGiveThePublishedLimitsAndFlagTheOtherKind) {
  // The order of the rows matters. A size stored on the hole is not removed afterwards, so the
  // rows that rely on the measured 20 mm have to come before those that set 10 mm.
  const std::vector<FitCase> cases = {
      {"H7 on the 20 mm hole", false, 0, "H7", 0.021, 0.0, false},
      {"shaft code on the hole", false, 0, "g6", -0.007, -0.020, true},
      {"H7 on a 10 mm hole", false, 10, "H7", 0.015, 0.0, false},  // from here on 10 mm
      {"shaft code on a 10 mm hole", false, 10, "h6", 0.0, -0.009, true},
      {"hole code on a shaft", true, 20, "H7", 0.021, 0.0, true},
      {"shaft code on a shaft", true, 20, "g6", -0.007, -0.020, false},
      {"JS9 on a shaft", true, 10, "JS9", 0.018, -0.018, true},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Id owner = c.onShaft ? shaft(c.diameter) : part.holeOwner;
    if (!c.onShaft && c.diameter > 0) m().setNominalSize(owner, c.diameter, c.diameter, -1);
    const Def d = coded(1, c.code);
    Result r = run(owner, d);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, 0);
    // The published limits are decimal fractions, so they are compared within 1e-12. The
    // comparison with tczcon further down is exact, since both sides should come from the same
    // conversion.
    EXPECT_NEAR(r.values[0], c.upper, 1e-12);
    EXPECT_NEAR(r.values[1], c.lower, 1e-12);
    // The storage rules convert the same code through tczcon: the same limits.
    const double nominal = c.diameter > 0 ? c.diameter : 20.0;
    double first = 0, second = 0;
    std::int32_t st = 0, work = 0;
    const std::string code = field(c.code);
    minihost::svc::tczcon(TextIn{code.data(), 8}, nominal, TextIn{"ISO"}, first, second, st, work);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(r.values[0], first);
    EXPECT_EQ(r.values[1], second);
    const std::vector<W> expected =
        c.otherKind ? std::vector<W>{{18127, {owner}, {}, {}}} : std::vector<W>{};
    EXPECT_EQ(warnings(r.h), expected);
    // Makes the side face's owner a plain face again after a shaft row. Its stored size may stay,
    // because shaft() sets a new one before the next use.
    m().clearClassification(part.sideOwner);
  }
}

TEST_F(SizeCheck, KeywordsAndThreadsKeepOrClearTheLimits) {
  struct Case {
    const char* what;
    Def d;
    std::array<double, 2> values;
  };
  // Under subtype 2 a keyword such as MAXI_CHO is accepted, although a thread or a fit code there
  // is refused with 18104. The thread rows start from limits 0.1 and -0.1 and must come back with
  // 0 and 0, whatever the class.
  const std::vector<Case> cases = {
      {"MAXI_CHO on subtype 2", coded(2, "MAXI_CHO"), {0.1, -0.1}},
      {"NONE_CHO with 0 and 0",
       [] {
         // Sets the limits to zero by hand, because coded() would leave 0.1 and -0.1 in them.
         Def d = coded(5, "NONE_CHO");
         d.values = {0, 0, 1};
         return d;
       }(),
       {0, 0}},
      {"thread 6H", coded(5, "MTHR_CHO", "6H", 1.5), {0, 0}},
      {"thread 7HX", coded(5, "MTHR_CHO", "7HX", 1.5), {0, 0}},
      {"thread without class", coded(5, "MTHR_CHO", "", 1.5), {0, 0}},
      {"numbers 0.1 and -0.1", limits(5, 0.1, -0.1), {0.1, -0.1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result r = run(part.holeOwner, c.d);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.values[0], c.values[0]);
    EXPECT_EQ(r.values[1], c.values[1]);
    // The pitch has to survive even where the limits are cleared: 1.5 goes in and 1.5 comes back.
    EXPECT_EQ(r.values[2], c.d.values[2]);
    EXPECT_EQ(warnings(r.h), std::vector<W>{});
  }
}

// ---- Warnings against the nominal size and the tolerances already there ----

TEST_F(SizeCheck, ZoneAgainstTheNominalSizeOnlyWhenOneWasDetermined) {
  // The 20 mm hole: a zone of 25 is not below it.
  Result one = run(part.holeOwner, limits(1, 15.0, -10.0));
  ASSERT_EQ(one.status, 0);
  EXPECT_EQ(warnings(one.h), (std::vector<W>{{18117, {}, {20.0, 25.0}, {}}}));
  Result five = run(part.holeOwner, limits(5, 15.0, -10.0));
  ASSERT_EQ(five.status, 0);
  EXPECT_EQ(warnings(five.h), std::vector<W>{});
  // A size given without its sign is no nominal size.
  m().setNominalSize(part.holeOwner, 0.0, 0.0, 0);
  // If the stored 0 were taken as a nominal size, the zone of 0.2 would not be below it and 18117
  // would appear. An empty list shows that the check was left out.
  Result none = run(part.holeOwner, limits(1, 0.1, -0.1));
  ASSERT_EQ(none.status, 0);
  EXPECT_EQ(warnings(none.h), std::vector<W>{});
}

TEST_F(SizeCheck, SingleFeatureSizeFollowsClassAndSubtype) {
  // Two different sizes given: which one a subtype takes shows in 18117.
  struct Case {
    const char* what;
    std::int32_t featureClass, count, subtype;
    double nominal;
  };
  // The first size, 20, is the normal choice. The second, 30, is taken for subtype 3 on class 3,
  // and on class 5 if the count is not 0; class 4 stays with the first.
  const std::vector<Case> cases = {
      {"cylinder, subtype 1", 3, 1, 1, 20.0},
      {"cylinder, subtype 3", 3, 1, 3, 30.0},
      {"revolute with a count, subtype 3", 5, 1, 3, 30.0},
      {"revolute without a count, subtype 3", 5, 0, 3, 20.0},
      {"other class, subtype 3", 4, 1, 3, 20.0},
  };
  m().setNominalSize(part.holeOwner, 20.0, 30.0, -1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m().setClassification(part.holeOwner, {c.featureClass, 1, 0, 330, 0, c.count});
    // A zone of 40 exceeds both sizes, so the warning appears in every row and carries the size
    // that was chosen.
    Result r = run(part.holeOwner, limits(c.subtype, 40.0, 0.0));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(warnings(r.h), (std::vector<W>{{18117, {}, {c.nominal, 40.0}, {}}}));
  }
}

TEST_F(SizeCheck, OwnerWithoutCountWordIsNamedByItsIdentifier) {
  m().setIdentifier(part.ttrs, "HOLE-TO-SIDE");
  // The size of 30 is well above the zone of 0.2, so 18117 stays out and the list holds just the
  // warning that names the owner.
  m().setNominalSize(part.ttrs, 30.0, 30.0, 1);
  Result r = run(part.ttrs, limits(1, 0.1, -0.1));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(warnings(r.h), (std::vector<W>{{18191, {}, {}, {"HOLE-TO-SIDE"}}}));
}

TEST_F(SizeCheck, StoredTolerancesAreComparedAlsoAcrossANumberingGap) {
  const Id o = part.holeOwner;
  // Type 2: subtype 3 with a value not below the zone (slot 2; slot 1 left empty).
  fx::addType2(m(), o, 0, 3, {0}, {0.1});
  // A scan that stopped at the empty slot 1 would miss this record. Its 0.5 is not below the zone
  // of 0.2 and raises 18114, while the 0.1 in slot 0 raises nothing.
  fx::addType2(m(), o, 2, 3, {0}, {0.5});
  fx::addType2(m(), o, 3, 1, {0}, {0.5});
  // Size: same subtype apart (slot 2), other subtype apart, zero limits passed over.
  fx::addSize(m(), o, 0, 1, {0}, 0.0, 0.0);
  // The stored lower limit 0.3 is above the new upper limit 0.1, so the two ranges do not touch.
  // The record also has the subtype being checked, which is what makes the answer 1.
  fx::addSize(m(), o, 2, 1, {0}, 0.5, 0.3);
  fx::addSize(m(), o, 3, 3, {0}, 0.5, 0.3);
  // Type 4 on the TTRS that has the hole first: subtype 9 compared, modifier 12 never, subtype
  // 8 never; the third real is compared when there are three.
  fx::addType4(m(), part.ttrs, 0, 9, {0, 555}, {0.1});
  fx::addType4(m(), part.ttrs, 2, 9, {12, 555}, {0.1});
  fx::addType4(m(), part.ttrs, 3, 8, {0, 555}, {0.1});
  // With three reals the third is compared. Its 0.3 is not below the zone of 0.2 and raises
  // nothing; the first real, 0.1, would have added a second 18149.
  fx::addType4(m(), part.ttrs, 4, 10, {0, 555, 0, 1}, {0.1, 0.0, 0.3});
  Result r = run(o, limits(1, 0.1, -0.1));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.answer, 1);
  // The order is part of the check: type 2 records, then sizes, then type 4. The reals of 18114
  // and 18149 are the zone, the two limits and the stored value; 18147 gives both pairs of limits
  // and no zone.
  EXPECT_EQ(warnings(r.h), (std::vector<W>{
                               {18114, {}, {0.2, 0.1, -0.1, 0.5}, {}},
                               {18147, {o}, {0.1, -0.1, 0.5, 0.3}, {}},
                               {18149, {o, part.ttrs}, {0.2, 0.1, -0.1, 0.1}, {}},
                           }));
}

TEST_F(SizeCheck, LastSameSubtypeKeywordRecordDecidesTheAnswer) {
  const Id o = part.holeOwner;
  fx::addSize(m(), o, 0, 5, {0}, 0.0, 0.0, "MAXI_CHO");
  fx::addSize(m(), o, 1, 5, {0}, 0.0, 0.0, "MINI_CHO");
  fx::addSize(m(), o, 3, 1, {0}, 0.0, 0.0, "MINI_CHO");
  struct Case {
    const char* keyword;
    std::int32_t answer;
  };
  // Slot 0 holds MAXI_CHO and slot 1 MINI_CHO, both with subtype 5. Asking for MAXI_CHO gives 0
  // although slot 0 matches, because the later record overrides it; asking for MINI_CHO gives 1.
  for (const Case& c : {Case{"MAXI_CHO", 0}, Case{"MINI_CHO", 1}}) {
    SCOPED_TRACE(c.keyword);
    Result r = run(o, coded(5, c.keyword));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.answer, c.answer);
    EXPECT_EQ(warnings(r.h), std::vector<W>{});
  }
  // Numeric limits: a same-subtype record sets the answer, overlapping limits warn of nothing.
  Result n = run(o, limits(5, 0.1, -0.1));
  EXPECT_EQ(n.answer, 0);  // the stored records hold 0 and 0: passed over
  // The range from 0 to 0.2 shares 0 to 0.1 with the new limits, so the record counts as already
  // defined but is not apart from them.
  fx::addSize(m(), o, 4, 5, {0}, 0.2, 0.0);
  Result overlap = run(o, limits(5, 0.1, -0.1));
  EXPECT_EQ(overlap.answer, 1);
  EXPECT_EQ(warnings(overlap.h), std::vector<W>{});
}

TEST_F(SizeCheck, ExcludedRecordsAreNeverCompared) {
  const Id o = part.holeOwner;
  const Id apart = fx::addSize(m(), o, 0, 1, {0}, 0.5, 0.3);
  const Id form = fx::addType2(m(), o, 1, 3, {0}, {0.5});
  Def d = limits(1, 0.1, -0.1);
  d.excluded = {apart, form};
  Result r = run(o, d);
  ASSERT_EQ(r.status, 0);
  // The excluded size record has the subtype being checked and would have set the answer to 1, so
  // the 0 shows that exclusion covers the answer as well as the warnings.
  EXPECT_EQ(r.answer, 0);
  EXPECT_EQ(warnings(r.h), std::vector<W>{});
  // With the type 2 record compared again, its warning returns but the answer stays 0: a type 2
  // record does not count as the same size tolerance.
  d.excluded = {apart};
  Result one = run(o, d);
  EXPECT_EQ(one.answer, 0);
  EXPECT_EQ(warnings(one.h), (std::vector<W>{{18114, {}, {0.2, 0.1, -0.1, 0.5}, {}}}));
}

// ---- Fault sweep ----

// The code a failed call gives: the fit services 18118, the mapped calls 18100, the rest their
// own code; t3gawrn's stack calls come back as its 18100, and a release that fails on the way
// out as the default 4.
std::vector<Code> expectedCodes(const std::string& service, Code injected) {
  if (service == "tczchk" || service == "tczcal") return {kWrongFit};
  if (service == "giali4" || service == "g7lsgt" || service == "giride" || service == "giares")
    return {18100};
  if (service == "gusini" || service == "guspus" || service == "gusinf") return {injected, 18100};
  if (service == "gusend") return {injected, 18100, 4};
  return {injected};
}

class SizeCheckSweep : public SizeCheck {
 protected:
  void sweep(Id owner, const Def& d) {
    // One result is shared by the three callbacks: the call fills it, then the check and the list
    // of handed-out stacks read it. It lives outside them so that they see the same run.
    Result r;
    sweepFaults(host(), {.routine = "gt3vtd",
                         .call =
                             [&](std::int32_t& e) {
                               r = run(owner, d);
                               e = r.err;
                               return r.status;
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << p;
                               // 9999 stands for the code that the sweep injects. A service whose
                               // code is passed on unchanged is matched against it, the others
                               // against the fixed codes listed above.
                               const std::vector<Code> codes = expectedCodes(p.service, 9999);
                               EXPECT_NE(std::find(codes.begin(), codes.end(), e), codes.end())
                                   << p << ": " << e;
                               EXPECT_EQ(r.h, Handles{}) << p;
                               EXPECT_EQ(r.answer, 0) << p;
                               EXPECT_EQ(r.values, d.values) << p;
                             },
                         .handed =
                             [&] {
                               Handed h;
                               h.stacks.assign(r.h.begin(), r.h.end());
                               return h;
                             }});
  }
};

TEST_F(SizeCheckSweep, FitCodeWithStoredTolerancesAndWarnings) {
  const Id o = part.holeOwner;
  fx::addType2(m(), o, 0, 3, {0}, {0.5});
  fx::addSize(m(), o, 2, 1, {0}, 0.5, 0.3);
  fx::addType4(m(), part.ttrs, 0, 9, {0, 555}, {0.1});
  const Id excluded = fx::addSize(m(), o, 3, 1, {0}, 0.5, 0.3);
  // This record belongs to another owner than the one checked, so the exclusion list also holds an
  // entry that the scan of the hole's own tolerances does not meet.
  const Id other = fx::addSize(m(), part.sideOwner, 0, 1, {0}, 0.5, 0.3);
  // A shaft code on the hole takes the run through the fit services and also raises 18127, so
  // failures while warnings are being stored are reached as well.
  Def d = coded(1, "g6");
  d.excluded = {excluded, other};
  sweep(o, d);
}

TEST_F(SizeCheckSweep, PairOwnerWithIdentifierAndOneExclusion) {
  m().setIdentifier(part.width, "WIDTH");
  m().find(part.width)->sibling().answers.pointedSetWord = 1;
  const Id excluded = fx::addSize(m(), part.width, 0, 1, {0}, 0.5, 0.3);
  Def d = limits(1, 0.1, -0.1);
  d.excluded = {excluded};
  // A run without faults comes first. If this set-up were refused in any case, the status 1
  // expected at the fault points would prove nothing.
  Result clean = run(part.width, d);
  ASSERT_EQ(clean.status, 0) << clean.err;
  // Called for its side effect: it releases the stacks of the run above before the sweep starts.
  warnings(clean.h);
  sweep(part.width, d);
}

TEST_F(SizeCheckSweep, PairOwnerWhoseSidesGiveTheRelationCode) {
  m().setClassification(part.width, {2, 2, 0, 150, 0, 2});
  // The classification's 150 would be refused for subtype 1 if it stood alone. The relation 222
  // makes the pair acceptable, so the sweep gets past the lookup and reaches the calls behind it.
  ASSERT_TRUE(fx::setRelationCode(m(), part.sideOwner, part.oppositeOwner, 222));
  m().find(part.width)->sibling().answers.pointedSetWord = 1;
  // The limits 200 and 180 lie above the zone of 150, which itself exceeds the 100 between the
  // sides. Both conditions lead to warnings, so their stack calls are swept too.
  fx::addSize(m(), part.width, 0, 1, {0}, 200.0, 180.0);
  sweep(part.width, limits(1, 150.0, 0.0));
}

TEST_F(SizeCheckSweep, CaseThreeOwnersThroughTheirRelatedElementOrComponents) {
  const Id related = fx::addOwner(m(), 3, {part.holeFace});
  m().setClassification(related, {3, 3, 0, 330, 0, 1});
  ASSERT_TRUE(fx::setRelatedElement(m(), related, part.width));
  m().find(part.width)->sibling().answers.pointedSetWord = 1;
  // Key 2 holds the components inspected when there is a related element; the second owner below
  // has none and uses key 1.
  ASSERT_TRUE(m().setComponents(related, 2, {part.sideOwner}));
  fx::addSize(m(), part.sideOwner, 0, 1, {0}, 200.0, 180.0);
  {
    SCOPED_TRACE("related plane pair");
    sweep(related, limits(1, 150.0, 0.0));
  }
  const Id components = fx::addOwner(m(), 3, {part.holeFace});
  m().setClassification(components, {3, 3, 0, 330, 0, 1});
  // The hole has to come first. With the plane in front the call would be refused as case 33 and
  // the sweep would not reach the inspection of the components.
  ASSERT_TRUE(m().setComponents(components, 1, {part.holeOwner, part.sideOwner}));
  {
    SCOPED_TRACE("components");
    sweep(components, limits(1, 150.0, 0.0));
  }
}

}  // namespace
}  // namespace gdt::test
