// The walk over the name labels of gt3enc2: stopping before or after the label of a limit
// annotation, and a pending label measured through the annotation the caller names.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "annotation_geometry/extent_boxes.hpp"
#include "host/host_codes.hpp"
#include "support/extent_fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

constexpr std::int32_t kBefore = -1, kAfter = 1, kNever = 0;

// The frame with two name labels: the first above it (past c2), the second to its right.
class LabelWalk : public ExtentFixture {
 protected:
  void SetUp() override {
    ExtentFixture::SetUp();
    first = addLabel(&kAbove, &firstAnnotation);
    second = addLabel(&kRight, &secondAnnotation);
  }

  int walk(Id limit, std::int32_t mode, Id pendingLabel, Id pendingAnnotation, Box& b,
           std::int32_t& e) {
    b.fill(-1.0);
    return gt3enc2(kModel, main, limit, mode, pendingLabel, pendingAnnotation, b.data(), e);
  }
  Box walked(Id limit, std::int32_t mode, Id pendingLabel = 0, Id pendingAnnotation = 0) {
    Box b{};
    std::int32_t e = -1;
    EXPECT_EQ(walk(limit, mode, pendingLabel, pendingAnnotation, b, e), 0) << "code " << e;
    EXPECT_EQ(e, 0);
    return b;
  }

  const fx::Placement kAbove = block(view, {20, 20}, 2);  // the box to y 26
  const fx::Placement kRight = block(view, {44, 12}, 3);  // the box to x 50
  const Box kWithFirst = boxOf({10, 10}, {10, 26}, {40, 26}, {40, 10});
  const Box kWithBoth = boxOf({10, 10}, {10, 26}, {50, 26}, {50, 10});
  Id first = 0, second = 0, firstAnnotation = 0, secondAnnotation = 0;
};

TEST_F(LabelWalk, TheLimitStopsTheWalkBeforeOrAfterItsLabel) {
  struct Case {
    const char* what;
    Id limit;
    std::int32_t mode;
    Box box;
  };
  const Case cases[] = {
      {"before the first: no label", firstAnnotation, kBefore, kFrameBox},
      {"after the first: exactly the first", firstAnnotation, kAfter, kWithFirst},
      {"before the second: the first", secondAnnotation, kBefore, kWithFirst},
      {"after the second: both", secondAnnotation, kAfter, kWithBoth},
      {"mode 0 never stops", firstAnnotation, kNever, kWithBoth},
      {"mode 2 never stops", firstAnnotation, 2, kWithBoth},
      {"an annotation of no label", main, kBefore, kWithBoth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markLedger();
    expectBox(walked(c.limit, c.mode), c.box);
    expectBalanced();
  }
}

// A limit of 0 stops at no label, not even at one without an annotation.
TEST_F(LabelWalk, ALimitOfZeroStopsNowhere) {
  newFrame();
  addLabel(nullptr);
  addLabel(&kAbove);
  for (const std::int32_t mode : {kBefore, kAfter}) {
    SCOPED_TRACE(mode);
    expectBox(walked(0, mode), kWithFirst);
  }
}

// The pending label has no annotation yet: the pending annotation is measured in its place, and
// a limit naming the pending annotation stops the walk at that label. A label that has its own
// annotation keeps it.
TEST_F(LabelWalk, APendingLabelIsMeasuredThroughThePendingAnnotation) {
  newFrame();
  const Id pending = addLabel(nullptr);
  addLabel(&kRight);
  const Id stand = fx::addOtherAnnotation(m());
  ASSERT_TRUE(fx::place(m(), stand, kAbove));
  struct Case {
    const char* what;
    Id pendingLabel, pendingAnnotation, limit;
    std::int32_t mode;
    Box box;
  };
  const Box withRight = boxOf({10, 10}, {10, 18}, {50, 18}, {50, 10});
  const Case cases[] = {
      {"no pending label: the first label is not measured", 0, 0, 0, kNever, withRight},
      {"the pending annotation measured", pending, stand, 0, kNever, kWithBoth},
      {"a label of another tolerance pending: none measured", second, stand, 0, kNever, withRight},
      {"stopped before the pending label: nothing", pending, stand, stand, kBefore, kFrameBox},
      {"stopped after the pending label: it alone", pending, stand, stand, kAfter, kWithFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markLedger();
    expectBox(walked(c.limit, c.mode, c.pendingLabel, c.pendingAnnotation), c.box);
    expectBalanced();
  }
}

// A pending label drawn meanwhile is measured through its own annotation.
TEST_F(LabelWalk, APendingLabelWithItsOwnAnnotationKeepsIt) {
  const Id away = fx::addOtherAnnotation(m());
  ASSERT_TRUE(fx::place(m(), away, block(view, {0, -20}, 1)));
  expectBox(walked(0, kNever, first, away), kWithBoth);
}

TEST_F(LabelWalk, FaultSweep) {
  newFrame();
  const Id pending = addLabel(nullptr);
  addLabel(&kRight);
  Id last = 0;
  addLabel(&kAbove, &last);
  const Id stand = fx::addOtherAnnotation(m());
  ASSERT_TRUE(fx::place(m(), stand, block(view, {2, 1}, 2)));
  expectBox(walked(last, kAfter, pending, stand), boxOf({2, 1}, {2, 26}, {50, 26}, {50, 1}));
  for (const std::int32_t code : {198, 9999, host_code::kNoLink}) {
    SCOPED_TRACE(code);
    Box b{};
    sweepFaults(
        host(),
        {.routine = "gt3enc2",
         .call = [&](std::int32_t& e) { return walk(last, kAfter, pending, stand, b, e); },
         .check = [&](const FaultPoint& p, int status,
                      std::int32_t e) { expectExtentFault(p, status, e, code, b, kFrameBox); },
         .code = code});
  }
}

}  // namespace
}  // namespace gdt::test
