// The test fixture: a host and the bound module.
#include "support/fixture.hpp"

#ifdef GDT_WHITEBOX
extern "C" gdt::desc::Descriptor zorhead;
#endif

namespace gdt::test {

void HostTest::SetUp() {
  host_ = std::make_unique<minihost::Host>();
  std::string error;
#ifdef GDT_WHITEBOX
  module_ = minihost::Binder::bindImage(&zorhead, *host_, error);
#else
  module_ = minihost::Binder::load(GDT_MODULE_PATH, *host_, error);
#endif
  ASSERT_TRUE(module_) << error;
  start_ = host_->ledger();
  markModel();
}

void HostTest::TearDown() {
  module_.reset();
  host_.reset();
}

}  // namespace gdt::test
