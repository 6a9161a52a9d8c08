// Operand groups in the resource ledger: a group soopgr opened and soclgr did not close is a
// resource left with the host, counted over every model, whatever answer the call gave.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "host/imports.hpp"
#include "minihost/host.hpp"
#include "minihost/model/model.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/testing/fixtures.hpp"

namespace minihost {
namespace {

using gdt::imp::Id;
using testing::When;

constexpr std::int32_t kModel = Host::kModel;
constexpr std::int32_t kOtherModel = 2;

// The two services as the resolver hands them to the module: through the wrapper that fails
// the calls a test plans.
using Open = gdt::imp::Service<Id::soopgr>::Sig;
using Close = gdt::imp::Service<Id::soclgr>::Sig;

class OperandGroups : public ::testing::Test {
 protected:
  int open(std::int32_t model, model::Id e, std::int32_t& group) {
    group = err = 0;
    return reinterpret_cast<Open*>(serviceFor("soopgr"))(model, e, group, err);
  }
  int close(std::int32_t model, std::int32_t group) {
    err = 0;
    return reinterpret_cast<Close*>(serviceFor("soclgr"))(model, group, err);
  }
  std::int32_t groups() { return host.ledger().operandGroups; }

  Host host;
  std::int32_t err = 0;
};

TEST_F(OperandGroups, TheLedgerCountsTheOpenGroupsOfEveryModel) {
  const testing::BoxPart box = testing::addBoxPart(host);
  model::Model& other = host.addModel(kOtherModel);
  const model::Id otherSolid = other.create(model::type::kTopology, 0);
  const testing::Ledger start = host.ledger();
  EXPECT_EQ(start.operandGroups, 0);

  std::int32_t g1 = 0, g2 = 0, none = 0;
  ASSERT_EQ(open(kModel, box.solid, g1), 0);
  ASSERT_EQ(open(kOtherModel, otherSolid, g2), 0);
  ASSERT_EQ(open(kModel, box.top, none), 0);
  EXPECT_EQ(none, 0) << "a face has no group";
  EXPECT_EQ(groups(), 2);
  EXPECT_FALSE(host.ledger() == start) << "an open group unbalances the ledger";
  std::ostringstream os;
  os << host.ledger();
  EXPECT_NE(os.str().find("operand groups 2"), std::string::npos) << os.str();

  ASSERT_EQ(close(kOtherModel, g2), 0);
  EXPECT_EQ(groups(), 1);
  EXPECT_EQ(close(kOtherModel, g2), 1) << "closed twice";
  EXPECT_EQ(groups(), 1);
  ASSERT_EQ(close(kModel, g1), 0);
  EXPECT_EQ(host.ledger(), start);
}

// What a failed call leaves is what it did: a group opened before the failure is counted until
// it is closed; a close refused leaves it counted.
TEST_F(OperandGroups, AFailedCallLeavesTheGroupsItsWorkLeft) {
  const testing::BoxPart box = testing::addBoxPart(host);
  std::int32_t group = 0;

  host.faults().failCall("soopgr", 1, 77);
  EXPECT_EQ(open(kModel, box.solid, group), 1);
  EXPECT_EQ(group, 0);
  EXPECT_EQ(groups(), 0) << "refused: nothing opened";

  host.faults().clear();
  host.faults().failCall("soopgr", 1, 77, false, When::AfterWork);
  EXPECT_EQ(open(kModel, box.solid, group), 1);
  EXPECT_EQ(err, 77);
  ASSERT_NE(group, 0) << "failed after its work: the group is open";
  EXPECT_EQ(groups(), 1);

  host.faults().clear();
  host.faults().failCall("soclgr", 1, 77);
  EXPECT_EQ(close(kModel, group), 1);
  EXPECT_EQ(groups(), 1) << "a refused close leaves the group open";
  host.faults().clear();
  host.faults().failCall("soclgr", 1, 77, false, When::AfterWork);
  EXPECT_EQ(close(kModel, group), 1);
  EXPECT_EQ(groups(), 0) << "failed after its work: the group is closed";
}

}  // namespace
}  // namespace minihost
