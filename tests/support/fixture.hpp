// The fixture every test starts from: a fresh host with the module bound to it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/snapshot.hpp"

namespace gdt::test {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The module as the host binds it: libgdtcore1.so, or in white-box tests the module's
  // objects linked into the test.
  minihost::Binder& module() { return *module_; }
  minihost::Host& host() { return *host_; }
  minihost::testing::CallLog& log() { return host_->log(); }
  ErrorContext& ec() { return host_->errorContext(); }

  // The ledger must stand where it stood before the call under test.
  void expectBalanced(const char* what = "") {
    EXPECT_EQ(host_->ledger(), start_) << what;
  }
  void markLedger() { start_ = host_->ledger(); }

  // The model must stand as it stood at markModel() (at SetUp until then).
  void markModel() { model_ = minihost::testing::snapshot(host_->model()); }
  void expectModelUnchanged(const char* what = "") {
    using minihost::testing::snapshot;
    EXPECT_EQ(minihost::testing::firstDifference(model_, snapshot(host_->model())), "") << what;
  }

 private:
  std::unique_ptr<minihost::Host> host_;
  std::unique_ptr<minihost::Binder> module_;
  minihost::testing::Ledger start_;
  minihost::testing::ModelSnapshot model_;
};

}  // namespace gdt::test
