// The fixture every test starts from: a fresh host with the module bound to it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gdt/support_geometry.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/fixtures.hpp"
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
  // The message of the last error report, trailing blanks cut ("" when there is none).
  std::string lastMessage() {
    const minihost::testing::ErrorReport* r = log().last("asftier");
    return r ? r->message.substr(0, r->message.find_last_not_of(' ') + 1) : "";
  }

  // What the model holds of element `e` (0, false or empty when it holds no such element).
  bool live(minihost::model::Id e) { return host_->model().find(e) != nullptr; }
  bool temporary(minihost::model::Id e) {
    const minihost::model::Element* x = host_->model().find(e);
    return x && x->temporary();
  }
  std::int32_t typeOf(minihost::model::Id e) {
    const minihost::model::Element* x = host_->model().find(e);
    return x ? static_cast<std::int32_t>(x->type) : 0;
  }
  std::vector<double> recordOf(minihost::model::Id e) {
    const minihost::model::Element* x = host_->model().find(e);
    return x ? x->geometry() : std::vector<double>{};
  }
  // The xyz of a point's record; NaN when it keeps fewer than three values.
  Triple xyzOf(minihost::model::Id e) {
    const std::vector<double> g = recordOf(e);
    return g.size() < 3 ? Triple{NAN, NAN, NAN} : Triple{g[0], g[1], g[2]};
  }

  // The ledger must stand where it stood before the call under test.
  void expectBalanced(const char* what = "") { EXPECT_EQ(host_->ledger(), start_) << what; }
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

// The element identifiers a work stack of the host holds, in order (none for no stack).
inline std::vector<minihost::model::Id> stackIds(minihost::Host& host, std::int32_t handle) {
  std::vector<minihost::model::Id> out;
  const minihost::WorkStack* st = host.stack(handle);
  for (std::int32_t i = 1; st && i <= st->count(); ++i) {
    minihost::model::Id e = 0;
    std::memcpy(&e, st->item(i), sizeof e);
    out.push_back(e);
  }
  return out;
}

// The element identifiers of a list handed back; the list is freed and its handle set to 0.
inline std::vector<minihost::model::Id> takeIds(minihost::Host& host, std::int32_t& handle) {
  std::vector<minihost::model::Id> out = stackIds(host, handle);
  if (handle != 0) host.freeStack(handle);
  handle = 0;
  return out;
}

// A new 4-byte work stack of the host holding `ids` in order, as a caller hands a list over.
inline std::int32_t stackOf(minihost::Host& host, const std::vector<minihost::model::Id>& ids) {
  const std::int32_t h = host.newStack(4);
  minihost::WorkStack* st = host.stack(h);
  st->bytes.resize(ids.size() * 4);
  for (std::size_t i = 0; i < ids.size(); ++i) std::memcpy(st->bytes.data() + i * 4, &ids[i], 4);
  return h;
}

// The services the log records after the giuclo that closes the first routine it shows: none
// when that routine made no call once its frame had closed.
inline std::vector<std::string> callsAfterClose(const minihost::testing::CallLog& log) {
  const std::vector<std::string> all = log.names();
  int open = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == "giuope") ++open;
    if (all[i] == "giuclo" && --open == 0)
      return {all.begin() + static_cast<std::ptrdiff_t>(i + 1), all.end()};
  }
  return {};
}

// A host with a box part (a SING owner on its top face) and one type-2 tolerance on that owner.
class BoxPartTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = minihost::testing::addBoxPart(host());
    tolerance = minihost::testing::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
  }
  minihost::model::Model& m() { return host().model(); }

  minihost::testing::BoxPart part;
  minihost::model::Id tolerance = 0;
};

}  // namespace gdt::test
