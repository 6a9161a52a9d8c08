// The wrapper every service call passes: failures planted instead of or after the work, services
// the host does not provide, and exceptions kept out of the module.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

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

// The refused call's log entry: the code, then its integer arguments (gusini's item size).
TEST_F(Wrapper, AFailurePlantedInsteadLogsTheCodeThenTheIntegerArguments) {
  host.faults().failCall("gusini", 1, 77);
  (void)newStack();
  EXPECT_EQ(lastCall().service, "gusini");
  EXPECT_EQ(lastCall().ints, (std::vector<std::int64_t>{77, 4}));
}

TEST_F(Wrapper, ARuleForAnyServiceCountsTheCallsOfEveryServiceWithAnErrorWord) {
  host.faults().failCall(testing::FaultPlan::kAnyService, 3, 77);
  ASSERT_EQ(newStack(), 0);
  EXPECT_EQ(service<Id::giufin>()(0), 0);  // no error word: not counted
  std::int32_t count = 0;
  ASSERT_EQ(service<Id::guspus>()(handle, &handle, count, err), 0);
  EXPECT_EQ(service<Id::gusend>()(handle, err), 1);
  EXPECT_EQ(err, 77);
  EXPECT_TRUE(host.faults().allFired());
}

TEST_F(Wrapper, ARuleFromTheKthCallOnFailsEveryLaterCall) {
  host.faults().failCall("gusini", 2, 77, true);
  EXPECT_EQ(newStack(), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(newStack(), 1);
    EXPECT_EQ(err, 77);
  }
  EXPECT_EQ(host.ledger().stacks, 1);
}

TEST_F(Wrapper, ANameThatIsNoImportNeitherFailsNorWithdrawsAnything) {
  host.faults().failCall("gusinx", 1, 77);
  host.withdraw("gusinx");
  EXPECT_FALSE(host.withdrawn("gusinx"));
  EXPECT_FALSE(host.anyWithdrawn());
  EXPECT_EQ(newStack(), 0);
  EXPECT_FALSE(host.faults().fired());
}

TEST_F(Wrapper, WithdrawingOneServiceLeavesTheOthersServed) {
  host.withdraw("gusend");
  EXPECT_TRUE(host.withdrawn("gusend"));
  EXPECT_FALSE(host.withdrawn("gusini"));
  EXPECT_EQ(newStack(), 0);
  EXPECT_EQ(service<Id::gusend>()(handle, err), 1);
  EXPECT_EQ(err, code::kNotProvided);
  EXPECT_EQ(host.ledger().stacks, 1);
}

// The wrapper looks at the test support on every call: what a test sets between two calls of
// a service holds from the next call on, and what it takes back no longer does.
struct SupportCase {
  const char* what;
  void (*set)(Host&);
  void (*unset)(Host&);
  int status;  // of the call made while it is set
  std::int32_t err;
  std::size_t logged;  // entries that call leaves in the log
  friend void PrintTo(const SupportCase& c, std::ostream* os) { *os << c.what; }
};

const SupportCase kSupport[] = {
    {"call log on", [](Host& h) { h.log().setEnabled(true); },
     [](Host& h) { h.log().setEnabled(false); }, 0, 0, 1},
    {"fault planned", [](Host& h) { h.faults().failCall("gusini", 1, 77); },
     [](Host& h) { h.faults().clear(); }, 1, 77, 0},
    {"fault planned for another service", [](Host& h) { h.faults().failCall("gusend", 1, 77); },
     [](Host& h) { h.faults().clear(); }, 0, 0, 0},
};

class WrapperSupport : public Wrapper, public ::testing::WithParamInterface<SupportCase> {};

TEST_P(WrapperSupport, TakesEffectOnTheNextCallAndEndsWhenTakenBack) {
  host.log().setEnabled(false);
  EXPECT_EQ(newStack(), 0);
  GetParam().set(host);
  EXPECT_EQ(newStack(), GetParam().status);
  EXPECT_EQ(err, GetParam().err);
  EXPECT_EQ(host.log().calls().size(), GetParam().logged);
  GetParam().unset(host);
  EXPECT_EQ(newStack(), 0);
  EXPECT_EQ(host.log().calls().size(), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Support, WrapperSupport, ::testing::ValuesIn(kSupport),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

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
