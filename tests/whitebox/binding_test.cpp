// Import records as the binder checks them and as the module and the resolver read them, on
// the linked descriptor, whose image a test may change and put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "gdt/descriptor.hpp"
#include "gdt/exports.hpp"
#include "host/imports.hpp"
#include "host/stubs.hpp"
#include "support/fixture.hpp"

extern "C" gdt::desc::Descriptor zorhead;

namespace gdt::test {
namespace {

namespace d = gdt::desc;

constexpr std::uint32_t kCrcind = imp::index(imp::Id::crcind);
constexpr std::uint32_t kGmuppl = imp::index(imp::Id::gmuppl);

constexpr std::string_view kDeclared[] = {
#define GDT_SERVICE(name, errWord, ret, params) #name,
#include "host/services.def"
#undef GDT_SERVICE
};

// The first import no service is declared for: the host resolves it to a routine that takes
// no arguments.
std::uint32_t firstUndeclared() {
  for (std::uint32_t i = 0; i < d::kImportCount; ++i)
    if (std::find(std::begin(kDeclared), std::end(kDeclared), imp::kImports[i].name) ==
        std::end(kDeclared))
      return i;
  return d::kImportCount;
}

// An import name as a record holds it.
std::string field(std::string_view name) {
  std::string f(8, ' ');
  for (std::size_t i = 0; i < name.size() && i < 8; ++i) f[i] = upperCase(name[i]);
  return f;
}

std::uint8_t* record(std::uint32_t index) {
  return zorhead.image.data() + d::importRecordOffset(index);
}
void rename(std::uint32_t index, std::string_view name8) {
  std::memcpy(record(index) + d::kRecName, name8.data(), 8);
}
std::uint32_t cellWord(std::uint32_t index) { return d::loadWord(record(index) + d::kRecCell); }

// A routine of signature Sig that only counts its calls.
template <class Sig>
struct Decoy;
template <class R, class... A>
struct Decoy<R(A...)> {
  static inline int calls = 0;
  static R call(A...) {
    ++calls;
    return R{0};
  }
};

// The descriptor's image as the test found it, put back after the test.
class KeptImage {
 public:
  KeptImage() : saved_(zorhead.image) {}
  ~KeptImage() { zorhead.image = saved_; }
  KeptImage(const KeptImage&) = delete;
  KeptImage& operator=(const KeptImage&) = delete;

 private:
  d::Image saved_;
};

TEST(ImportRecordCheck, RefusesARecordOfAnotherNameOrCell) {
  struct Case {
    const char* what;
    std::function<void()> edit;
    std::uint32_t index;  // the record refused
    std::string shown;    // its name as the reason shows it; empty: the binder accepts
  };
  const std::string crcind = field("crcind");
  const std::string first = field(imp::kImports[0].name), second = field(imp::kImports[1].name);
  const Case cases[] = {
      {"renamed", [] { rename(kCrcind, "CRCINX  "); }, kCrcind, "CRCINX  "},
      {"lower case", [] { rename(kCrcind, "crcind  "); }, kCrcind, "crcind  "},
      {"not blank-padded", [] { rename(kCrcind, std::string_view("CRCIND\0\0", 8)); }, kCrcind,
       "CRCIND??"},
      {"two records swapped",
       [&] {
         rename(0, second);
         rename(1, first);
       },
       0, second},
      {"names the next record's cell",
       [] { d::storeWord(record(kCrcind), d::cellOffset(kCrcind + 1)); }, kCrcind, crcind},
      {"names the resolver slot", [] { d::storeWord(record(kCrcind), d::kResolverSlotOffset); },
       kCrcind, crcind},
      {"names no cell", [] { d::storeWord(record(kCrcind), 12345); }, kCrcind, crcind},
      {"names its own cell", [] { d::storeWord(record(kCrcind), d::cellOffset(kCrcind)); }, kCrcind,
       ""},
      {"unchanged", [] {}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KeptImage kept;
    minihost::Host host;
    c.edit();
    std::string error;
    const auto binder = minihost::Binder::bindImage(&zorhead, host, error);
    if (c.shown.empty()) {
      EXPECT_TRUE(binder) << error;
      continue;
    }
    EXPECT_FALSE(binder);
    const std::string names = "import record " + std::to_string(c.index) + " \"" + c.shown + "\"";
    EXPECT_NE(error.find(names), std::string::npos) << error;
    EXPECT_EQ(d::loadWord(zorhead.image.data() + d::kResolverCell), 0u)
        << "a refused descriptor is left unbound";
  }
}

class BoundImage : public HostTest {
 protected:
  void TearDown() override {
    HostTest::TearDown();
    kept_.reset();
  }

  // GT3ST2 from the start of owner 0, whose first fallible service is gmuppl and whose code
  // selection passes every code unchanged.
  int st2(std::int32_t& err) {
    std::int32_t next = -1, end = -1;
    return module().call<exp::GT3ST2>(minihost::Host::kModel, 0, 0, next, end, err);
  }

 private:
  std::unique_ptr<KeptImage> kept_ = std::make_unique<KeptImage>();
};

// The cell of another import holds a routine of another signature: the module takes only the
// cell of the record's own index, and a record naming another reads as unresolved.
TEST_F(BoundImage, ARecordNamingAnotherCellReadsAsUnresolved) {
  using CrcindDecoy = Decoy<imp::sig::crcind>;
  const std::uint32_t other = imp::index(imp::Id::gusend);
  zorhead.native.cells[other] = reinterpret_cast<d::AnyRoutine>(&CrcindDecoy::call);
  d::storeWord(record(kCrcind), d::cellOffset(other));
  CrcindDecoy::calls = 0;

  std::int32_t result = -1, err = -1;
  ASSERT_EQ(module().call<exp::GT3TSTM>(3, TextIn{"Ab1"}, 1, result, err), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(CrcindDecoy::calls, 0);
  EXPECT_EQ(module().resolverCalls(), 1);
  EXPECT_EQ(cellWord(kCrcind), d::cellOffset(kCrcind)) << "the resolver set the record right";
  EXPECT_GE(log().count("crcind"), 1);
}

// Once resolved, a call goes straight to the routine in the import's cell, for as long as its
// record names that cell and the cell holds one; otherwise the stub asks the resolver again.
TEST_F(BoundImage, AResolvedImportIsCalledFromItsOwnCell) {
  using CrcindDecoy = Decoy<imp::sig::crcind>;
  struct Case {
    const char* what;
    std::function<void()> edit;  // after the first call resolved crcind
    bool decoyCalled;
    int resolverCalls;  // since the first call
  };
  const Case cases[] = {
      {"the cell holds another routine",
       [] { zorhead.native.cells[kCrcind] = reinterpret_cast<d::AnyRoutine>(&CrcindDecoy::call); },
       true, 0},
      {"the record names the zero cell",
       [] {
         zorhead.native.cells[kCrcind] = reinterpret_cast<d::AnyRoutine>(&CrcindDecoy::call);
         d::storeWord(record(kCrcind), d::kZeroCell);
       },
       false, 1},
      {"the cell was emptied", [] { zorhead.native.cells[kCrcind] = nullptr; }, false, 1},
  };
  const TextIn letter{"a"};
  const std::int32_t one = 1, lower = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    module().unbindImports();
    std::int32_t result = -1, err = -1;
    ASSERT_EQ(module().call<exp::GT3TSTM>(one, letter, lower, result, err), 0);
    ASSERT_EQ(result, 0);
    const int resolverCalls = module().resolverCalls();
    c.edit();
    CrcindDecoy::calls = 0;
    ASSERT_EQ(module().call<exp::GT3TSTM>(one, letter, lower, result, err), 0);
    EXPECT_EQ(CrcindDecoy::calls > 0, c.decoyCalled);
    EXPECT_EQ(module().resolverCalls() - resolverCalls, c.resolverCalls);
    if (!c.decoyCalled) {
      EXPECT_EQ(result, 0) << "the host's crcind found the letter";
    }
  }
}

// A record renamed after the binder checked it: the resolver resolves only the record's own
// import, names what it could not resolve in the log, and the stub fails with "not bound".
TEST_F(BoundImage, ARecordRenamedAfterBindingStaysUnresolved) {
  const std::uint32_t undeclared = firstUndeclared();
  ASSERT_LT(undeclared, d::kImportCount);
  struct Case {
    const char* what;
    std::string name;     // the record's new name
    std::string service;  // the entry the log gets
    std::string text;     // the start of its text
  };
  const Case cases[] = {
      {"a name unknown to the host", "GMUPPX  ", "gmuppx", "unknown to the host"},
      {"the name of another import", field(imp::kImports[undeclared].name),
       std::string(imp::kImports[undeclared].name),
       "named by import record " + std::to_string(kGmuppl)},
  };
  const std::string original(reinterpret_cast<const char*>(record(kGmuppl) + d::kRecName), 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    module().unbindImports();
    log().clear();
    rename(kGmuppl, c.name);

    std::int32_t err = -1;
    EXPECT_EQ(st2(err), 1);
    EXPECT_EQ(err, imp::kNotBound);
    EXPECT_EQ(cellWord(kGmuppl), d::kZeroCell);
    EXPECT_EQ(zorhead.native.cells[kGmuppl], nullptr);
    const auto& calls = log().calls();
    const auto entry = std::find_if(calls.begin(), calls.end(),
                                    [&](const auto& call) { return call.service == c.service; });
    ASSERT_NE(entry, calls.end()) << "no log entry names " << c.service;
    EXPECT_TRUE(entry->failed);
    EXPECT_EQ(entry->ints, (std::vector<std::int64_t>{minihost::code::kNotProvided}));
    EXPECT_EQ(entry->text.rfind(c.text, 0), 0u) << entry->text;
    rename(kGmuppl, original);
  }
}

}  // namespace
}  // namespace gdt::test
