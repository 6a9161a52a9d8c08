// What the module sees of the service wrapper: a withdrawn giufin, and exceptions in services.
#include <gtest/gtest.h>

#include <string>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/case_name.hpp"
#include "support/fixture.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;

constexpr std::int32_t kModel = minihost::Host::kModel;
constexpr std::int32_t kNotASatellite = 18103;

class ServiceWrapper : public HostTest {
 protected:
  // GT3RTL on `element`: the status, with the error word in err. It holds nothing afterwards
  // and changes nothing.
  int counts(Id element) {
    Id owner = 0;
    std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
    err = 0;
    markLedger();
    markModel();
    const int status =
        module().call<exp::GT3RTL>(kModel, element, owner, type, subtype, nInt, nReal, nStr, err);
    expectBalanced();
    expectModelUnchanged();
    EXPECT_EQ(host().openFrames, 0);
    return status;
  }
  Id notASatellite() { return fx::addOwner(host().model(), kind::kSing, {}); }

  std::int32_t err = 0;
};

struct GiufinCase {
  const char* what;
  bool withdrawn;
  std::int32_t answer;  // configured for 18103; -1 = the default
  int status;
  friend void PrintTo(const GiufinCase& c, std::ostream* os) { *os << c.what; }
};

const GiufinCase kGiufin[] = {
    {"default answer", false, -1, 1},
    {"answer 0", false, 0, 0},
    {"withdrawn", true, -1, 1},
};

class Giufin : public ServiceWrapper, public ::testing::WithParamInterface<GiufinCase> {};

// giufin says whether a framed routine that failed returns 1: without it, it does.
TEST_P(Giufin, DecidesTheStatusOfAFailedRoutine) {
  const GiufinCase& c = GetParam();
  if (c.answer >= 0) host().setGiufinAnswer(kNotASatellite, c.answer);
  if (c.withdrawn) {
    module().unbindImports();
    host().withdraw("giufin");
  }
  EXPECT_EQ(counts(notASatellite()), c.status);
  EXPECT_EQ(err, kNotASatellite);
}

INSTANTIATE_TEST_SUITE_P(Answers, Giufin, ::testing::ValuesIn(kGiufin), ByWhat{});

// A service that stops on an exception reaches the routine as a failed call.
TEST_F(ServiceWrapper, AnExceptionInAServiceFailsTheCallNotTheProcess) {
  struct Case {
    minihost::testing::Thrown thrown;
    std::int32_t code;  // gt3rto passes every code
  };
  const Id satellite = fx::addType2(host().model(), notASatellite(), 0, 1, {0}, {0.1});
  for (const Case& c : {Case{minihost::testing::Thrown::BadAlloc, 198},
                        Case{minihost::testing::Thrown::Other, minihost::code::kServiceFault}}) {
    for (const char* service : {"gmuppl", "t3grvtl"}) {
      SCOPED_TRACE(service);
      host().faults().clear();
      host().faults().throwOnCall(service, 1, c.thrown);
      EXPECT_EQ(counts(satellite), 1);
      EXPECT_EQ(err, c.code);
      EXPECT_TRUE(host().faults().allFired());
    }
  }
}

}  // namespace
}  // namespace gdt::test
