// The wrapper every service call passes: failures planted instead of or after the work, services
// the host does not provide, and exceptions kept out of the module.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/imports.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"

namespace minihost {
namespace {

using gdt::imp::Id;
using testing::Thrown;
using testing::When;

constexpr std::int32_t kAllocationFailed = 198;

// The routine the resolver hands the module for service I, typed.
template <Id I>
auto* service() {
  using Sig = typename gdt::imp::Service<I>::Sig;
  return reinterpret_cast<Sig*>(serviceFor(gdt::imp::Service<I>::name));
}

class Wrapper : public ::testing::Test {
 protected:
  // gusini through the wrapper: its status, with the handle and error word it left.
  int newStack() {
    handle = 0;
    err = 0;
    return service<Id::gusini>()(4, handle, err);
  }
  const testing::Call& lastCall() { return host.log().calls().back(); }

  Host host;
  std::int32_t handle = 0;
  std::int32_t err = 0;
};

TEST_F(Wrapper, AFailurePlantedInsteadOfTheWorkLeavesTheWorkUndone) {
  host.faults().failCall("gusini", 1, 77);
  EXPECT_EQ(newStack(), 1);
  EXPECT_EQ(err, 77);
  EXPECT_EQ(host.ledger().stacks, 0);
  EXPECT_TRUE(lastCall().failed);
  EXPECT_EQ(lastCall().text, "injected");
}

TEST_F(Wrapper, AFailurePlantedAfterTheWorkReportsItsCodeOverDoneWork) {
  host.faults().failCall("gusini", 1, 77, false, When::AfterWork);
  EXPECT_EQ(newStack(), 1);
  EXPECT_EQ(err, 77);
  EXPECT_EQ(host.ledger().stacks, 1);  // the stack was made all the same
  EXPECT_NE(host.stack(handle), nullptr);
  EXPECT_TRUE(lastCall().failed);
  EXPECT_EQ(lastCall().ints.back(), 77);
  EXPECT_EQ(lastCall().text, "injected after work");
  EXPECT_EQ(host.log().count("gusini"), 1);
}

TEST_F(Wrapper, AFailureAfterWorkThatFailedItselfReportsThePlannedCode) {
  host.faults().failCall("gusend", 1, 77, false, When::AfterWork);
  err = 0;
  EXPECT_EQ(service<Id::gusend>()(4711, err), 1);
  EXPECT_EQ(err, 77);
}

TEST_F(Wrapper, EveryRuleFiredOnlyWhenEachDid) {
  EXPECT_FALSE(host.faults().allFired());  // no rule
  host.faults().failCall("gusini", 1, 77);
  host.faults().failCall("gusini", 2, 78, false, When::AfterWork);
  (void)newStack();
  EXPECT_TRUE(host.faults().fired());
  EXPECT_FALSE(host.faults().allFired());
  (void)newStack();
  EXPECT_EQ(err, 78);
  EXPECT_TRUE(host.faults().allFired());
}

TEST_F(Wrapper, AServiceWithoutErrorWordCannotBeFailedByCode) {
  host.faults().failCall("giufin", 1, 77);
  EXPECT_EQ(service<Id::giufin>()(0), 0);
  EXPECT_FALSE(host.faults().fired());
}

// A withdrawn service answers as the module's own stub does for one it cannot reach.
TEST_F(Wrapper, AWithdrawnServiceGivesItsFailingAnswer) {
  host.withdraw("gusini");
  host.withdraw("giufin");
  host.withdraw("giuope");
  EXPECT_EQ(newStack(), 1);
  EXPECT_EQ(err, code::kNotProvided);
  EXPECT_EQ(service<Id::giufin>()(0), 1);  // fail: the routine returns 1
  service<Id::giuope>()();
  EXPECT_EQ(host.openFrames, 0);
  for (const testing::Call& c : host.log().calls()) {
    EXPECT_TRUE(c.failed) << c.service;
    EXPECT_EQ(c.text, "not provided") << c.service;
  }
  EXPECT_EQ(host.log().calls().size(), 3u);
}

struct ThrowCase {
  const char* what;
  Thrown thrown;
  std::int32_t code;
  friend void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.what; }
};

const ThrowCase kThrown[] = {
    {"out of memory", Thrown::BadAlloc, kAllocationFailed},
    {"another exception", Thrown::Other, code::kServiceFault},
};

class WrapperThrow : public Wrapper, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(WrapperThrow, AServiceWithErrorWordAnswersTheCode) {
  host.faults().throwOnCall("gusini", 2, GetParam().thrown);
  EXPECT_EQ(newStack(), 0);  // the first call is served
  EXPECT_EQ(newStack(), 1);
  EXPECT_EQ(err, GetParam().code);
  EXPECT_EQ(host.ledger().stacks, 1);
  EXPECT_TRUE(lastCall().failed);
  EXPECT_EQ(lastCall().ints.back(), GetParam().code);
  EXPECT_EQ(host.log().count("gusini"), 2);
}

TEST_P(WrapperThrow, AServiceWithAResultGivesItsFailingAnswer) {
  host.faults().throwOnCall("giufin", 1, GetParam().thrown);
  EXPECT_EQ(service<Id::giufin>()(0), 1);
  ASSERT_EQ(host.log().calls().size(), 1u);
  EXPECT_EQ(lastCall().service, "giufin");
  EXPECT_TRUE(lastCall().failed);
  EXPECT_EQ(lastCall().ints.back(), GetParam().code);
}

TEST_P(WrapperThrow, AVoidServiceIsLoggedAsFailed) {
  host.faults().throwOnCall("giuope", 1, GetParam().thrown);
  service<Id::giuope>()();
  EXPECT_EQ(host.openFrames, 0);  // it stopped before its work
  ASSERT_EQ(host.log().calls().size(), 1u);
  EXPECT_TRUE(lastCall().failed);
  EXPECT_EQ(lastCall().ints.back(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Exceptions, WrapperThrow, ::testing::ValuesIn(kThrown),
                         [](const auto& info) {
                           return info.param.thrown == Thrown::BadAlloc ? "BadAlloc" : "Other";
                         });

}  // namespace
}  // namespace minihost
