// Binding lifetimes: one binder per descriptor, a host that dies before its binder, and the
// module reaching its own descriptor whatever else is loaded.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "gdt/descriptor.hpp"
#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "host/imports.hpp"
#include "host/stubs.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"

namespace gdt::test {
namespace {

namespace d = gdt::desc;
using minihost::Binder;
using minihost::Host;

constexpr std::uint32_t kCrcind = imp::index(imp::Id::crcind);

// GT3TSTM on a three-character text: the one export that needs nothing but crcind.
int tstm(const Binder& b, std::int32_t& result, std::int32_t& err) {
  return b.call<exp::GT3TSTM>(std::int32_t{3}, TextIn{"Ab1"}, std::int32_t{1}, result, err);
}

// GT3ST2 from the start of owner 0: its code selection passes every code unchanged.
int st2(const Binder& b, std::int32_t& err) {
  std::int32_t next = -1, end = -1;
  return b.call<exp::GT3ST2>(Host::kModel, std::int32_t{0}, std::int32_t{0}, next, end, err);
}

// Whether the descriptor is as the module left it at load: nothing of any host in it.
::testing::AssertionResult unbound(const d::Descriptor& head) {
  if (d::loadWord(head.image.data() + d::kResolverCell) != 0)
    return ::testing::AssertionFailure() << "resolver cell not 0";
  if (head.native.resolver) return ::testing::AssertionFailure() << "native resolver set";
  for (std::uint32_t i = 0; i < d::kAreaCount; ++i)
    if (head.native.areas[i]) return ::testing::AssertionFailure() << d::kAreaNames[i] << " bound";
  for (std::uint32_t i = 0; i < d::kImportCount; ++i) {
    if (d::loadWord(head.image.data() + d::importRecordOffset(i)) != d::kZeroCell)
      return ::testing::AssertionFailure() << "record " << i << " not the zero cell";
    if (head.native.cells[i]) return ::testing::AssertionFailure() << "cell " << i << " set";
  }
  return ::testing::AssertionSuccess();
}

// Whether `b` binds its descriptor to `host` and a call through it works.
::testing::AssertionResult bindsTo(const Binder& b, Host& host) {
  if (!b.isBound() || b.host() != &host)
    return ::testing::AssertionFailure() << "not bound to the host";
  const d::Descriptor& head = b.descriptor();
  if (d::loadWord(head.image.data() + d::kResolverCell) != d::kResolverSlotOffset ||
      !head.native.resolver)
    return ::testing::AssertionFailure() << "resolver not bound";
  for (std::uint32_t i = 0; i < d::kAreaCount; ++i)
    if (head.native.areas[i] != host.areas().area(static_cast<d::Area>(i)))
      return ::testing::AssertionFailure() << d::kAreaNames[i] << " not the host's";
  std::int32_t result = -1, err = -1;
  if (tstm(b, result, err) != 0 || err != 0 || result != 0 || !b.resolved(kCrcind))
    return ::testing::AssertionFailure() << "a call through the binder failed: err " << err;
  return ::testing::AssertionSuccess();
}

class SecondBinder : public HostTest {};

TEST_F(SecondBinder, IsRefusedAndTheFirstStaysBound) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<Binder>(Host&, std::string&)> bind;
    bool otherHost;
  };
  auto* head = const_cast<d::Descriptor*>(&module().descriptor());
  const Case cases[] = {
      {"same path, same host",
       [](Host& h, std::string& e) { return Binder::load(GDT_MODULE_PATH, h, e); }, false},
      {"same path, another host",
       [](Host& h, std::string& e) { return Binder::load(GDT_MODULE_PATH, h, e); }, true},
      {"same descriptor, another host",
       [&](Host& h, std::string& e) { return Binder::bindImage(head, h, e); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::unique_ptr<Host> other = c.otherHost ? std::make_unique<Host>() : nullptr;
      std::string error;
      const auto second = c.bind(other ? *other : host(), error);
      EXPECT_FALSE(second);
      EXPECT_NE(error.find("already bound"), std::string::npos) << error;
    }
    // The refused binder and the other host are gone; neither touched the first binding.
    EXPECT_TRUE(bindsTo(module(), host()));
  }
}

TEST(BinderLifetime, ADescriptorBindsAgainOnceItsBinderIsGone) {
  Host host;
  std::string error;
  auto first = Binder::load(GDT_MODULE_PATH, host, error);
  ASSERT_TRUE(first) << error;
  first.reset();
  const auto second = Binder::load(GDT_MODULE_PATH, host, error);
  ASSERT_TRUE(second) << error;
  EXPECT_TRUE(bindsTo(*second, host));
}

TEST(BinderLifetime, AHostDestroyedFirstUnbindsItsBinder) {
  auto host = std::make_unique<Host>();
  std::string error;
  auto module = Binder::load(GDT_MODULE_PATH, *host, error);
  ASSERT_TRUE(module) << error;
  ASSERT_TRUE(bindsTo(*module, *host));  // crcind resolved, a cell set
  std::int32_t err = -1;
  ASSERT_EQ(st2(*module, err), 1);
  ASSERT_EQ(err, minihost::code::kNoElement) << "bound, the walk reaches the model";

  host.reset();
  EXPECT_FALSE(module->isBound());
  EXPECT_EQ(module->host(), nullptr);
  EXPECT_TRUE(unbound(module->descriptor()));

  err = -1;
  EXPECT_EQ(st2(*module, err), 1);
  EXPECT_EQ(err, imp::kNotBound);
  module.reset();  // touches nothing of the dead host
}

TEST(BinderLifetime, AHostUnbindsOnlyTheBinderStillBoundToIt) {
  auto host = std::make_unique<Host>();
  std::string error;
  auto gone = Binder::load(GDT_MODULE_PATH, *host, error);
  ASSERT_TRUE(gone) << error;
  gone.reset();  // deregisters from the host, which must not reach it later
  auto module = Binder::load(GDT_MODULE_PATH, *host, error);
  ASSERT_TRUE(module) << error;
  host.reset();
  EXPECT_FALSE(module->isBound());
  EXPECT_TRUE(unbound(module->descriptor()));
}

TEST(BinderLifetime, AnUnboundBinderLeavesTheNextBindingAlone) {
  auto first = std::make_unique<Host>();
  std::string error;
  auto stale = Binder::load(GDT_MODULE_PATH, *first, error);
  ASSERT_TRUE(stale) << error;
  first.reset();

  Host host;
  const auto module = Binder::load(GDT_MODULE_PATH, host, error);
  ASSERT_TRUE(module) << error;
  EXPECT_TRUE(bindsTo(*module, host));
  stale->unbindImports();
  stale.reset();
  EXPECT_TRUE(module->resolved(kCrcind)) << "the stale binder unbound the live one's imports";
  EXPECT_TRUE(bindsTo(*module, host));
}

TEST(HostLifetime, HostsDestroyedOutOfOrderLeaveTheCurrentOneAlive) {
  auto older = std::make_unique<Host>();
  auto newer = std::make_unique<Host>();
  EXPECT_EQ(Host::currentOrNull(), newer.get());
  Host* kept = newer.get();
  older.reset();
  EXPECT_EQ(Host::currentOrNull(), kept);
  newer.reset();
  EXPECT_EQ(Host::currentOrNull(), nullptr);
}

// A host made after the one the module is bound to takes none of the module's calls: the
// services they make reach the bound host, and the newer one is current again after.
TEST_F(SecondBinder, CallsReachTheBoundHostWhileANewerOneLives) {
  minihost::model::Model& m = host().model();
  const minihost::model::Id owner = minihost::testing::addOwner(m, kind::kSing, {m.create(36, 0)});
  const minihost::model::Id satellite = minihost::testing::addType2(m, owner, 0, 1, {0}, {0.1});
  Host newer;
  ASSERT_EQ(Host::currentOrNull(), &newer);
  std::int32_t next = -1, end = -1, err = -1;
  ASSERT_EQ(module().call<exp::GT3ST2>(Host::kModel, owner, std::int32_t{0}, next, end, err), 0)
      << "error " << err;
  EXPECT_EQ(next, satellite);
  EXPECT_EQ(Host::currentOrNull(), &newer);
}

// A directory of its own for copies of the module, removed with everything in it.
class ModuleCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "gdt-copies-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string copy(const char* name) {
    const std::filesystem::path to = dir_ / name;
    std::filesystem::copy_file(GDT_MODULE_PATH, to);
    return to.string();
  }

 private:
  std::filesystem::path dir_;
};

// Another object loaded into the global scope first defines `zorhead` too: the module bound
// still reaches its own descriptor, not that one.
TEST_F(ModuleCopies, AnotherZorheadInTheGlobalScopeDoesNotInterpose) {
  void* interposer = dlopen(copy("interposer.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
  ASSERT_NE(interposer, nullptr) << dlerror();
  {
    Host host;
    std::string error;
    const auto module = Binder::load(copy("module.so"), host, error);
    ASSERT_TRUE(module) << error;
    ASSERT_NE(&module->descriptor(), dlsym(interposer, "zorhead"));
    EXPECT_TRUE(bindsTo(*module, host));
    EXPECT_EQ(module->resolverCalls(), 1);
  }
  dlclose(interposer);
}

}  // namespace
}  // namespace gdt::test
