// The reference-element occurrences GT3SAMP and GT3PTMP and the pick state of a tolerancing
// element's display, GT3PIC, called by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
namespace type = minihost::model::type;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;

class Occurrences : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }

  int samp(Id e) {
    return module().call<exp::GT3SAMP>(kModel, e, n, objects, workspaces, files, err);
  }
  int ptmp(Id e) {
    return module().call<exp::GT3PTMP>(kModel, e, n, objects, workspaces, files, err);
  }
  int pic(Id e, std::int32_t state) { return module().call<exp::GT3PIC>(kModel, e, state, err); }

  // The three stacks handed back, freed; a handle 0 gives no list.
  struct Lists {
    std::vector<Id> objects, workspaces, files;
    bool handles = false;  // all three handles were not 0
  };
  Lists taken() {
    Lists l;
    l.handles = objects != 0 && workspaces != 0 && files != 0;
    for (auto [h, out] : {std::pair{&objects, &l.objects}, {&workspaces, &l.workspaces},
                          {&files, &l.files}}) {
      *out = stackIds(host(), *h);
      if (*h != 0) host().freeStack(*h);
      *h = 0;
    }
    return l;
  }

  // The message of the last error report, trailing blanks aside ("" when none).
  std::string reported() {
    const auto* r = log().last("asftier");
    if (!r) return "";
    std::string t(r->message);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }

  bool called(const std::string& service) {
    const auto names = log().names();
    return std::find(names.begin(), names.end(), service) != names.end();
  }

  std::int32_t n = -1, objects = -1, workspaces = -1, files = -1, err = -1;
};

TEST_F(Occurrences, Gt3sampOnAnUnknownElementEndsQuietlyWithEmptyStacks) {
  const Id gone = m().create(type::kTolerancing, kind::kSing);
  m().erase(gone);
  markLedger();
  EXPECT_EQ(samp(gone), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(n, 0);
  const Lists l = taken();
  EXPECT_TRUE(l.handles) << "a quiet end hands the three stacks back empty";
  EXPECT_TRUE(l.objects.empty() && l.workspaces.empty() && l.files.empty());
  expectBalanced();
}

TEST_F(Occurrences, Gt3sampRefusesWhatIsNoTolerancingElement) {
  const fx::BoxPart part = fx::addBoxPart(host());
  const Id satellite = fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
  const Id annotation = fx::addMainAnnotation(m(), part.owner, 1201);
  for (Id e : {satellite, annotation, part.top}) {
    SCOPED_TRACE(e);
    markLedger();
    EXPECT_EQ(samp(e), 1);
    EXPECT_EQ(err, 18103);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(objects, 0);
    EXPECT_EQ(workspaces, 0);
    EXPECT_EQ(files, 0);
    expectBalanced();
  }
}

TEST_F(Occurrences, Gt3picRefusesWhatIsNoTolerancingElementOfAnAssociationKind) {
  const fx::BoxPart part = fx::addBoxPart(host());
  const Id satellite = fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
  const Id kind2 = m().create(type::kTolerancing, 2);
  const Id kind5 = m().create(type::kTolerancingOld, 5);
  for (Id e : {kind2, kind5, satellite, part.top}) {
    SCOPED_TRACE(e);
    log().clear();
    EXPECT_EQ(pic(e, 1), 1);
    EXPECT_EQ(err, 18103);
    EXPECT_EQ(reported(), "INVALID ELEMENT TYPE");
    EXPECT_FALSE(called("giitnp"));
  }
}

TEST_F(Occurrences, Gt3picOnAnElementWithoutTolerancesPicksNothing) {
  const fx::BoxPart part = fx::addBoxPart(host());
  for (std::int32_t k : {kind::kSing, kind::kPatt, kind::kProf, kind::kTtrs, kind::kTtr1,
                         kind::kTtr2, kind::kTtr3}) {
    SCOPED_TRACE(k);
    const Id o = fx::addOwner(m(), k, {part.top});
    log().clear();
    markLedger();
    EXPECT_EQ(pic(o, 1), 0);
    EXPECT_EQ(err, 0);
    EXPECT_FALSE(called("giitnp"));
    expectBalanced();
  }
}

}  // namespace
}  // namespace gdt::test
