// Attachments of sets, elements and tolerances to named host objects, called by name through the
// binder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gdt/exports.hpp"
#include "support/fixture.hpp"

namespace gdt::test {
namespace {

constexpr Model kModel = minihost::Host::kModel;

class NamedLinks : public BoxPartTest {
 protected:
  std::int32_t err = -1;
};

TEST_F(NamedLinks, NameLengthsBeyondTheFieldAreRefused) {
  const std::string name(81, 'A');
  std::int32_t found = -1;
  for (std::int32_t n : {81, -1}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(module().call<exp::GT3GWJE>(kModel, n, TextIn{name}, found, err), 1);
    EXPECT_EQ(err, 18151);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(std::string(ec().name, 8), "gt3gwje ");
    EXPECT_EQ(log().reports().back().message.substr(0, 22), "INVALID ARGUMENT VALUE");
    EXPECT_EQ(module().call<exp::GT3ELW1>(kModel, n, TextIn{name}, err), 1);
    EXPECT_EQ(err, 18151);
    EXPECT_EQ(std::string(ec().name, 8), "gt3elw1 ");
  }
  EXPECT_EQ(module().call<exp::GT3ATTW>(kModel, tolerance, 81, TextIn{name}, err), 1);
  EXPECT_EQ(err, 18151);
  EXPECT_EQ(log().reports().back().message.substr(0, 22), "INVALID ARGUMENT VALUE");
}

TEST_F(NamedLinks, Gt3attwDoesNothingForANegativeLengthOrABlankName) {
  struct Case {
    const char* what;
    std::string name;
    std::int32_t n;
  };
  const Case cases[] = {
      {"length below 0", "PART_A", -1},
      {"a blank name of 8", "        ", 8},
  };
  for (const Case& c : cases) {
    markModel();
    const std::size_t from = log().calls().size();
    ASSERT_EQ(module().call<exp::GT3ATTW>(kModel, part.top, c.n, TextIn{c.name}, err), 0)
        << c.what;
    EXPECT_EQ(err, 0) << c.what;
    expectModelUnchanged(c.what);
    for (std::size_t i = from; i < log().calls().size(); ++i)
      EXPECT_NE(log().calls()[i].service, "giswin") << c.what << ": no search";
  }
}

}  // namespace
}  // namespace gdt::test
