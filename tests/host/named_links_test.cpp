// Attachments of sets, elements and tolerances to named host objects, called by name through the
// binder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/occurrence_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
using minihost::model::LinkId;
namespace type = minihost::model::type;
constexpr Model kModel = minihost::Host::kModel;
constexpr std::int32_t kFirstR = 401;

class NamedLinks : public BoxPartTest {
 protected:
  void SetUp() override {
    BoxPartTest::SetUp();
    for (Id e : {part.top, part.bottom, part.owner}) ASSERT_TRUE(m().setOwningSet(e, part.set));
    object = fx::addNamedObject(m(), "PART_A");
    other = fx::addNamedObject(m(), "PART_B");
  }
  int attachSet(Id obj, Id set, const std::vector<Id>& ids, std::int32_t& e) {
    const std::int32_t h = stackOf(host(), ids);
    lastStack = h;
    return module().call<exp::GT3WSTW>(kModel, obj, set, h, static_cast<std::int32_t>(ids.size()),
                                       e);
  }
  // The targets of the links of class r that `holder` holds, in creation order.
  std::vector<Id> linked(Id holder, std::int32_t r) {
    std::vector<Id> out;
    for (minihost::model::LinkId l : m().linksOfClass(holder, r))
      out.push_back(m().findLink(l)->target);
    return out;
  }
  // The text of identifier record r on `holder` ("" when there is none).
  std::string identifier(Id holder, std::int32_t r) {
    const minihost::model::DataRecord* rec = m().record(holder, r);
    if (!rec) return "";
    std::string out;
    for (const auto& t : rec->texts) out.append(t.data(), 8);
    return out;
  }
  // The identifier records 401.. on `holder`.
  std::vector<std::int32_t> identifierRecords(Id holder) {
    std::vector<std::int32_t> out;
    for (std::int32_t r = kFirstR; r < kFirstR + 20; ++r)
      if (m().record(holder, r)) out.push_back(r);
    return out;
  }
  Id statusOf(Id set) { return m().statusElement(set); }

  Id object = 0, other = 0;
  std::int32_t err = -1;
  std::int32_t lastStack = 0;
};

// ---- GT3WSTW ----

TEST_F(NamedLinks, Gt3wstwAttachesTheSetAndReplacesAnEarlierAttachment) {
  markLedger();
  ASSERT_EQ(attachSet(object, part.set, {part.top, part.owner}, err), 0);
  EXPECT_EQ(err, 0);
  expectBalanced("the caller's stack is released");
  const Id status = statusOf(part.set);
  ASSERT_NE(status, 0) << "the status element is made when there is none";
  EXPECT_EQ(identifierRecords(status), std::vector<std::int32_t>{kFirstR});
  EXPECT_EQ(identifier(status, kFirstR), "PART_A  ");
  EXPECT_EQ(linked(status, kFirstR), (std::vector<Id>{part.top, part.owner}));

  // Again: one record, the new links only.
  ASSERT_EQ(attachSet(object, part.set, {part.bottom}, err), 0);
  EXPECT_EQ(identifierRecords(status), std::vector<std::int32_t>{kFirstR});
  EXPECT_EQ(linked(status, kFirstR), std::vector<Id>{part.bottom});

  // Another object takes the next number; the first attachment stays.
  ASSERT_EQ(attachSet(other, part.set, {part.top}, err), 0);
  EXPECT_EQ(identifierRecords(status), (std::vector<std::int32_t>{kFirstR, kFirstR + 1}));
  EXPECT_EQ(linked(status, kFirstR), std::vector<Id>{part.bottom});
  EXPECT_EQ(linked(status, kFirstR + 1), std::vector<Id>{part.top});
  expectBalanced();
}

TEST_F(NamedLinks, Gt3wstwWithNoElementsWritesTheRecordAndReleasesTheStack) {
  markLedger();
  const std::int32_t h = stackOf(host(), {part.top});
  ASSERT_EQ(module().call<exp::GT3WSTW>(kModel, object, part.set, h, 0, err), 0);
  const Id status = statusOf(part.set);
  EXPECT_EQ(identifier(status, kFirstR), "PART_A  ");
  EXPECT_TRUE(linked(status, kFirstR).empty());
  EXPECT_EQ(host().stack(h), nullptr);
  expectBalanced();
}

TEST_F(NamedLinks, Gt3wstwReleasesTheStackOnTheErrorExit) {
  markLedger();
  const std::int32_t h = stackOf(host(), {part.top});
  // Two items asked of a stack of one: the read fails.
  EXPECT_EQ(module().call<exp::GT3WSTW>(kModel, object, part.set, h, 2, err), 1);
  EXPECT_NE(err, 0);
  EXPECT_EQ(host().stack(h), nullptr);
  expectBalanced();
}

// Each case: the object attached before the runs, or not; a set with a status element, or one
// the sibling makes.
TEST_F(NamedLinks, Gt3wstwFaultSweeps) {
  struct Case {
    const char* what;
    bool attached;  // the object is attached to the set with part.bottom
    bool status;    // the set has a status element
  };
  const Case cases[] = {
      {"a repeated attachment", true, true},
      {"a first attachment", false, true},
      {"a first attachment of a set without status element", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id set = c.status ? part.set : fx::addSet(m());
    const auto reset = [&] {
      if (const Id status = statusOf(set)) {
        for (LinkId l : m().linksOfClass(status, kFirstR).vector()) m().removeLink(l);
        m().removeRecord(status, kFirstR);
        if (!c.status) m().erase(status);
      }
      if (!c.attached) return;
      std::int32_t e = 0;
      ASSERT_EQ(attachSet(object, set, {part.bottom}, e), 0);
    };
    if (c.status) m().statusElementOrNew(set);
    reset();
    sweepFaults(host(),
                {.routine = "gt3wstw",
                 .call =
                     [&](std::int32_t& e) {
                       return attachSet(object, set, {part.top, part.owner}, e);
                     },
                 .check =
                     [&](const FaultPoint& p, int status, std::int32_t e) {
                       EXPECT_EQ(status, 1) << p;
                       EXPECT_EQ(e, 9999) << p;  // every code passes unchanged
                       // The caller's stack is released on the error exit too (unless its
                       // release is the call that fails).
                       if (p.service != "gusend") {
                         EXPECT_EQ(host().stack(lastStack), nullptr) << p;
                       }
                       if (c.status) return;
                       // The status element the sibling made stays, with nothing attached.
                       if (const Id made = statusOf(set)) {
                         EXPECT_EQ(m().record(made, kFirstR), nullptr) << p;
                         EXPECT_TRUE(linked(made, kFirstR).empty()) << p;
                       }
                     },
                 .reset = reset,
                 .writes = true,
                 // The earlier links, deleted last: once they went, the new attachment stands.
                 .stands = [](const FaultPoint& p) { return p.service == "gmldel" && p.afterWork; },
                 .keeps = [&](const FaultPoint&) { return !c.status; },
                 .afterWork = true});
  }
}

// ---- GT3GWJE ----

TEST_F(NamedLinks, Gt3gwjeFindsTheObjectByItsIdentifier) {
  struct Case {
    const char* what;
    std::string name;
    std::int32_t n;
    Id found;
  };
  const std::string padded80 = "PART_B" + std::string(74, ' ');
  const Case cases[] = {
      {"exact", "PART_A", 6, object},
      {"trailing blanks in the name", "PART_A    ", 10, object},
      {"the whole 80-character field", padded80, 80, other},
      {"a prefix is another name", "PART_", 5, 0},
      {"a longer name", "PART_AB", 7, 0},
      {"no object carries it", "PART_C", 6, 0},
      {"only the given length counts", "PART_AXYZ", 6, object},
  };
  for (const Case& c : cases) {
    std::int32_t found = -1;
    markLedger();
    ASSERT_EQ(module().call<exp::GT3GWJE>(kModel, c.n, TextIn{c.name}, found, err), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(found, c.found) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(NamedLinks, NameLengthsBeyondTheFieldAreRefused) {
  const std::string name(81, 'A');
  std::int32_t found = -1;
  for (std::int32_t n : {81, -1}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(module().call<exp::GT3GWJE>(kModel, n, TextIn{name}, found, err), 1);
    EXPECT_EQ(err, 18151);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(std::string(ec().name, 8), "gt3gwje ");
    EXPECT_EQ(module().call<exp::GT3ELW1>(kModel, n, TextIn{name}, err), 1);
    EXPECT_EQ(err, 18151);
  }
  EXPECT_EQ(module().call<exp::GT3ATTW>(kModel, part.top, 81, TextIn{name}, err), 1);
  EXPECT_EQ(err, 18151);
  EXPECT_EQ(log().reports().back().message.substr(0, 22), "INVALID ARGUMENT VALUE");
}

TEST_F(NamedLinks, Gt3gwjeFaultSweep) {
  std::int32_t found = -1;
  sweepFaults(host(), {.routine = "gt3gwje",
                       .call =
                           [&](std::int32_t& e) {
                             return module().call<exp::GT3GWJE>(kModel, 6, TextIn{"PART_B"}, found,
                                                                e);
                           },
                       .check =
                           [&](const FaultPoint& p, int status, std::int32_t e) {
                             EXPECT_EQ(status, 1) << p;
                             EXPECT_EQ(e, 9999) << p;
                             EXPECT_EQ(found, 0) << p;
                           }});
}

// ---- GT3ELW and GT3ELW1 ----

class Detach : public NamedLinks {
 protected:
  void SetUp() override {
    NamedLinks::SetUp();
    second = fx::addSet(m());
    attachBoth();
    ASSERT_EQ(attachSet(other, part.set, {part.bottom}, err), 0);
  }
  // PART_A on both sets (again after a detach: under the same number, the first free one).
  void attachBoth() {
    std::int32_t e = 0;
    ASSERT_EQ(attachSet(object, part.set, {part.top}, e), 0);
    ASSERT_EQ(attachSet(object, second, {part.owner}, e), 0);
  }
  Id second = 0;
};

TEST_F(Detach, Gt3elwDetachesTheFirstSetThatRefersToTheObject) {
  markLedger();
  ASSERT_EQ(module().call<exp::GT3ELW>(kModel, object, err), 0);
  EXPECT_EQ(err, 0);
  const Id first = statusOf(part.set);
  EXPECT_EQ(identifierRecords(first), std::vector<std::int32_t>{kFirstR + 1});
  EXPECT_TRUE(linked(first, kFirstR).empty());
  EXPECT_EQ(linked(first, kFirstR + 1), std::vector<Id>{part.bottom}) << "PART_B stays";
  // The second set met in the walk keeps its attachment.
  EXPECT_EQ(identifier(statusOf(second), kFirstR), "PART_A  ");
  EXPECT_EQ(linked(statusOf(second), kFirstR), std::vector<Id>{part.owner});
  expectBalanced();

  // A second call reaches the second set.
  ASSERT_EQ(module().call<exp::GT3ELW>(kModel, object, err), 0);
  EXPECT_TRUE(identifierRecords(statusOf(second)).empty());
  EXPECT_TRUE(linked(statusOf(second), kFirstR).empty());
}

TEST_F(Detach, Gt3elw1DetachesByName) {
  struct Case {
    const char* what;
    std::string name;
    bool detaches;
  };
  const Case cases[] = {
      {"no object carries the name", "PART_C", false},
      {"the name with trailing blanks", "PART_A  ", true},
  };
  for (const Case& c : cases) {
    markModel();
    ASSERT_EQ(module().call<exp::GT3ELW1>(kModel, static_cast<std::int32_t>(c.name.size()),
                                          TextIn{c.name}, err),
              0)
        << c.what;
    EXPECT_EQ(err, 0) << c.what;
    if (!c.detaches) {
      expectModelUnchanged(c.what);
      continue;
    }
    EXPECT_EQ(identifierRecords(statusOf(part.set)), std::vector<std::int32_t>{kFirstR + 1});
    EXPECT_EQ(linked(statusOf(second), kFirstR), std::vector<Id>{part.owner});
  }
}

TEST_F(Detach, TheDetachEntriesWriteTheirOwnNamesAndABlankMessage) {
  // A detach refused by the host: the entry's name stays unless a callee wrote its own.
  host().faults().failCall("gt3spr", 1, 9999);
  EXPECT_EQ(module().call<exp::GT3ELW>(kModel, object, err), 1);
  EXPECT_EQ(err, 9999);
  EXPECT_EQ(std::string(ec().name, 8), "gt3elw  ");
  EXPECT_EQ(log().reports().back().message, std::string(80, ' '));
  // GT3ELW1 searched first: the search's name stays, and the body goes on by its mode.
  host().faults().failCall("gt3spr", 1, 9999);
  EXPECT_EQ(module().call<exp::GT3ELW1>(kModel, 6, TextIn{"PART_A"}, err), 1);
  EXPECT_EQ(err, 9999);
  EXPECT_EQ(std::string(ec().name, 8), "gt3gwje ");
  EXPECT_EQ(log().reports().back().message, std::string(80, ' '));
}

// GT3ELW and GT3ELW1 detach PART_A's first set, attached with one element: its link goes, then
// its record. A failed run leaves the model as it was, unless the link went: a record the host
// refused to delete stays, an attachment with no element; a deletion that failed after its work
// is followed by the rest.
TEST_F(Detach, Gt3elwAndGt3elw1FaultSweeps) {
  const std::vector<Id> before = linked(statusOf(part.set), kFirstR);
  ASSERT_EQ(before, std::vector<Id>{part.top});
  struct Case {
    const char* routine;
    std::function<int(std::int32_t&)> call;
  };
  const Case cases[] = {
      {"gt3elw", [&](std::int32_t& e) { return module().call<exp::GT3ELW>(kModel, object, e); }},
      {"gt3elw1",
       [&](std::int32_t& e) {
         return module().call<exp::GT3ELW1>(kModel, 6, TextIn{"PART_A"}, e);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    attachBoth();
    sweepFaults(host(), {.routine = c.routine,
                         .call = c.call,
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(e, 9999) << p;
                               if (p.service != "gmddel" || p.afterWork) return;
                               EXPECT_EQ(identifier(statusOf(part.set), kFirstR), "PART_A  ") << p;
                               EXPECT_TRUE(linked(statusOf(part.set), kFirstR).empty()) << p;
                             },
                         .reset = [&] { attachBoth(); },
                         .writes = true,
                         .stands =
                             [](const FaultPoint& p) {
                               return p.afterWork &&
                                      (p.service == "gmldel" || p.service == "gmddel");
                             },
                         .keeps = [](const FaultPoint& p) { return p.service == "gmddel"; },
                         .afterWork = true});
  }
}

// ---- GT3ATTW ----

TEST_F(NamedLinks, Gt3attwDoesNothingForANegativeLengthOrABlankName) {
  ASSERT_EQ(attachSet(object, part.set, {}, err), 0);
  struct Case {
    const char* what;
    std::string name;
    std::int32_t n;
  };
  const Case cases[] = {
      {"length below 0", "PART_A", -1},
      {"a blank name of 8", "        ", 8},
  };
  for (const Case& c : cases) {
    markModel();
    const std::size_t from = log().calls().size();
    ASSERT_EQ(module().call<exp::GT3ATTW>(kModel, part.top, c.n, TextIn{c.name}, err), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    expectModelUnchanged(c.what);
    for (std::size_t i = from; i < log().calls().size(); ++i)
      EXPECT_NE(log().calls()[i].service, "giswin") << c.what << ": no search";
  }
}

TEST_F(NamedLinks, Gt3attwAttachesAnElementOfAnAttachedSet) {
  ASSERT_EQ(attachSet(object, part.set, {part.bottom}, err), 0);
  const Id status = statusOf(part.set);
  markLedger();
  ASSERT_EQ(module().call<exp::GT3ATTW>(kModel, part.top, 6, TextIn{"PART_A"}, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(linked(status, kFirstR), (std::vector<Id>{part.bottom, part.top}));
  expectBalanced();
}

TEST_F(NamedLinks, Gt3attwRefusals) {
  ASSERT_EQ(attachSet(other, part.set, {}, err), 0);
  const Id point = m().create(type::kPoint, 1);
  m().setOwningSet(point, part.set);
  // A plane of a set that has no status element, and one of no set.
  const Id plain = m().create(type::kPlane, 0);
  m().setOwningSet(plain, fx::addSet(m()));
  const Id loose = m().create(type::kPlane, 0);
  struct Case {
    const char* what;
    Id element;
    std::string name;
    int status;
    std::int32_t code;
  };
  const Case cases[] = {
      {"no object carries the name", part.top, "PART_C", 0, 0},
      {"the object is not attached to the set", part.top, "PART_A", 1, 18100},
      {"an element of host type 1", point, "PART_B", 1, 18100},
      {"element 0", 0, "PART_B", 1, 18100},
      {"the element's set has no status element", plain, "PART_B", 1, 18100},
      {"the element belongs to no set", loose, "PART_B", 1, 18100},
  };
  for (const Case& c : cases) {
    markModel();
    markLedger();
    EXPECT_EQ(module().call<exp::GT3ATTW>(kModel, c.element, 6, TextIn{c.name}, err), c.status)
        << c.what;
    EXPECT_EQ(err, c.code) << c.what;
    if (c.code == 18100) {
      EXPECT_EQ(log().reports().back().message.substr(0, 26), "TOLERANCING INTERNAL ERROR")
          << c.what;
    }
    expectModelUnchanged(c.what);
    expectBalanced(c.what);
  }
}

// A tolerance with two annotations; F is the first. `t` is what F points to (class 0).
class AttachTolerance : public NamedLinks {
 protected:
  void SetUp() override {
    NamedLinks::SetUp();
    before = m().create(type::kPoint, 1);
    first = fx::addMainAnnotation(m(), part.owner, kNumber);
    secondAnnotation = fx::addMainAnnotation(m(), part.owner, kNumber);
    after = m().create(type::kPoint, 1);
  }
  static constexpr std::int32_t kNumber = 1201;
  Id before = 0, first = 0, secondAnnotation = 0, after = 0;
};

TEST_F(AttachTolerance, TheAnnotationsAndTheElementFPointsToUnderItsConditions) {
  struct Case {
    const char* what;
    Id t;                      // F's first class-0 target (0: none)
    std::vector<Id> attached;  // what the set's attachment reaches before the call
    std::vector<Id> expected;  // what it reaches after
  };
  const Case cases[] = {
      {"F points to nothing", 0, {}, {}},
      {"T above F, the attachment reaches nothing", after, {}, {after}},
      {"T above F, the attachment already reaches T", after, {after}, {after, after}},
      {"T above F, the attachment reaches others only", after, {part.bottom}, {part.bottom}},
      {"T below F", before, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(m().setPointedSet(first, c.t ? std::vector<Id>{c.t} : std::vector<Id>{}));
    ASSERT_EQ(attachSet(object, part.set, c.attached, err), 0);
    markLedger();
    ASSERT_EQ(module().call<exp::GT3ATTW>(kModel, tolerance, 6, TextIn{"PART_A"}, err), 0);
    EXPECT_EQ(err, 0);
    std::vector<Id> expected = c.expected;
    expected.push_back(first);
    expected.push_back(secondAnnotation);
    // On the status element of the owner's set, not on a host set of the owner.
    EXPECT_EQ(linked(statusOf(part.set), kFirstR), expected);
    expectBalanced();
  }
}

TEST_F(AttachTolerance, TheProjectedZonesAreLinkedToo) {
  const Id z1 = m().create(type::kPlane, 0);
  const Id z2 = m().create(type::kPlane, 0);
  ASSERT_TRUE(fx::setProjectedZones(m(), tolerance, {z1, z2}));
  ASSERT_EQ(attachSet(object, part.set, {}, err), 0);
  markLedger();
  ASSERT_EQ(module().call<exp::GT3ATTW>(kModel, tolerance, 6, TextIn{"PART_A"}, err), 0);
  EXPECT_EQ(linked(statusOf(part.set), kFirstR),
            (std::vector<Id>{first, secondAnnotation, z1, z2}));
  expectBalanced("the zone list is released");
}

// The calls of the object search in a clean GT3ATTW run: their failures are discarded.
std::set<CallRef> searchCalls(const minihost::testing::CallLog& log, std::size_t from) {
  std::set<CallRef> out;
  std::map<std::string, std::int32_t> seen;
  const std::vector<std::string> names = log.names();
  for (std::size_t i = from; i < names.size() && names[i] != "girtps"; ++i) {
    const std::int32_t k = ++seen[names[i]];
    if (names[i] == "giswin" || names[i] == "giride") out.insert({names[i], k});
  }
  return out;
}

TEST_F(AttachTolerance, Gt3attwFaultSweeps) {
  ASSERT_TRUE(m().setPointedSet(first, {after}));
  const Id z1 = m().create(type::kPlane, 0);
  ASSERT_TRUE(fx::setProjectedZones(m(), tolerance, {z1}));
  // The set attached with no element, as before each run.
  const auto reattach = [&] {
    std::int32_t e = 0;
    ASSERT_EQ(attachSet(object, part.set, {}, e), 0);
  };
  for (Id element : {tolerance, part.top}) {
    SCOPED_TRACE(element == tolerance ? "a tolerance" : "an element");
    reattach();
    const std::size_t from = log().calls().size();
    std::int32_t clean = -1;
    ASSERT_EQ(module().call<exp::GT3ATTW>(kModel, element, 6, TextIn{"PART_A"}, clean), 0);
    const std::set<CallRef> search = searchCalls(log(), from);
    // 2 is in the standard pass set: here it passes no more than any other code.
    for (const std::int32_t code : {9999, 198, 2}) {
      const std::int32_t mapped = code == 198 ? 36 : 18100;
      reattach();
      sweepFaults(host(), {.routine = "gt3attw",
                           .call =
                               [&](std::int32_t& e) {
                                 return module().call<exp::GT3ATTW>(kModel, element, 6,
                                                                    TextIn{"PART_A"}, e);
                               },
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t e) {
                                 if (status == 0) {
                                   EXPECT_EQ(e, 0) << p;
                                   return;
                                 }
                                 EXPECT_EQ(search.count({p.service, p.k}), 0u)
                                     << p << ": a failed search is discarded";
                                 // No code passes unchanged; a refused release on the error
                                 // exit gives the default code.
                                 if (p.service == "gusend" && e == 18100) return;
                                 EXPECT_EQ(e, mapped) << p;
                               },
                           .code = code,
                           .reset = [&] { reattach(); },
                           .writes = true,
                           .afterWork = true});
    }
  }
}

}  // namespace
}  // namespace gdt::test
