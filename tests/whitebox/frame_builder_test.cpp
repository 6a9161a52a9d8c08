// smoke
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iostream>
#include <string>

#include "drafting/drafting.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/frame_box_fixtures.hpp"
#include "minihost/testing/frame_cell_fixtures.hpp"
#include "support/fixture.hpp"

namespace gdt::test {
namespace {
namespace fx = minihost::testing;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;

class FrameBuilder : public HostTest {};

TEST_F(FrameBuilder, Smoke) {
  fx::BoxedFrame b = fx::addBoxedFrame(host(), fx::BoxSupport::PlanarFace);
  fx::addSpecialFonts(host().model());
  const fx::BoxedRecord& r = b.record;
  std::array<Id, 2> pair{b.designated, 0};
  std::array<std::int32_t, 5> elements{-1, -1, -1, -1, -1};
  std::int32_t count = -1, err = -1;
  log().clear();
  const int st = t3gmgdb(kModel, b.frame, pair.data(), b.owner, r.type, r.subtype,
                         static_cast<std::int32_t>(r.ints.size()), r.ints.data(),
                         static_cast<std::int32_t>(r.reals.size()), r.reals.data(), 0, TextIn{},
                         0, 0, b.second, 0, count, elements.data(), err);
  std::cout << "status " << st << " err " << err << " count " << count << "\n";
  for (auto e : elements) std::cout << e << " ";
  std::cout << "\n";
  for (const auto& c : log().calls()) {
    std::cout << c.service << (c.failed ? " FAILED" : "");
    for (auto i : c.ints) std::cout << " " << i;
    std::cout << " " << c.text << "\n";
  }
  for (const auto& c : fx::cellsOf(host().model(), b.frame)) std::cout << c << "\n";
  for (int i = 0; i < count; ++i)
    for (const auto& c : fx::cellsOf(host().model(), elements[i])) std::cout << elements[i] << ": " << c << "\n";
}

}  // namespace
}  // namespace gdt::test
