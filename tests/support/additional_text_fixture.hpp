// The fixture of the additional-text tests: a tolerance frame in a drafting view, the feature
// whose set gives the text style, and readers of the text made, its place, group, marks and links.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gdt/drafting_parameters.hpp"
#include "gdt/relations.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "support/extent_fixture.hpp"

namespace gdt::test {

// The frame annotation of ExtentFixture (c1 (10, 10), c2 (10, 18), c3 (40, 18), c4 (40, 10)) as a
// plain frame (AnnotationKind 14), under "ISO"; the feature is the box's top face, in the box's
// set, whose text style is at 100 % until a test sets another size.
class AdditionalTextFixture : public ExtentFixture {
 protected:
  static constexpr std::int32_t kKindPlainFrame = 14;
  static constexpr std::int32_t kKindNoText = 12;
  static constexpr std::int32_t kTextKindCount = 10, kTextKindZone = 20, kTextKindSurfaces = 21;
  static constexpr std::string_view kRegional = "ZORDRAW.VXR.QOX.SPECIFICITIES";

  void SetUp() override {
    ExtentFixture::SetUp();
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindPlainFrame));
    feature = part.top;
  }

  // A new frame like the first (ExtentFixture::newFrame), a plain frame too.
  void freshFrame() {
    newFrame();
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindPlainFrame));
  }

  void setPercent(std::int32_t percent) {
    m().find(part.set)->sibling().setData.textStyle.ints[2] = percent;
  }
  void declareRegional(bool on) {
    if (on) host().declarations[std::string(kRegional)] = 1;
    else host().declarations.erase(std::string(kRegional));
  }
  void selectStandard(std::string_view name) { m().drafting().select(name); }

  // The element's own box as the host gives it.
  Box boxOf(Id a) {
    Box b{};
    std::int32_t err = 0;
    EXPECT_EQ(minihost::svc::gygenc(minihost::Host::kModel, a, b.data(), err), 0);
    return b;
  }
  static Point2 corner(const Box& b, std::size_t k) { return {b[2 * k - 2], b[2 * k - 1]}; }
  static void expectPoint(Point2 got, Point2 want, const std::string& what) {
    EXPECT_NEAR(got[0], want[0], 1e-9) << what;
    EXPECT_NEAR(got[1], want[1], 1e-9) << what;
  }

  // The cell (1, 0, 1, 1) of a text: its text and height ("(no cell)" and 0 without one).
  fx::CellView textCell(Id t) {
    for (const fx::CellView& c : fx::cellsOf(m(), t))
      if (c.address == std::array<std::int32_t, 4>{1, 0, 1, 1}) return c;
    fx::CellView none;
    none.text = "(no cell)";
    return none;
  }
  std::string textOf(Id t) { return textCell(t).text; }
  double heightOf(Id t) { return textCell(t).height; }

  // The members of the host group `owner` leads, without it (none when it leads none).
  std::vector<Id> membersOf(Id owner) {
    std::vector<Id> out;
    if (m().draftingLeader(owner) != owner) return out;
    for (Id e = m().nextInDraftingGroup(owner); e != 0; e = m().nextInDraftingGroup(e))
      out.push_back(e);
    return out;
  }
  // The targets of the links of class `cls` that `holder` holds, in order.
  std::vector<Id> linked(Id holder, std::int32_t cls) {
    std::vector<Id> out;
    for (const minihost::model::LinkId l : m().linksOfClass(holder, cls).vector())
      out.push_back(m().findLink(l)->target);
    return out;
  }
  bool marked(Id e, std::int32_t mark) { return m().hasMark(e, mark); }
  std::int32_t levelOf(Id e) { return m().find(e)->sibling().versionLevel; }

  // The drafting parameters of every standard as they stand.
  std::map<std::string, std::string> drafting() { return fx::snapshot(m()).drafting.items; }

  // Where in the log since `from` the first call of `service` is (the log's size when none).
  std::size_t firstCall(std::string_view service, std::size_t from = 0) {
    const std::vector<std::string> names = log().names();
    for (std::size_t i = from; i < names.size(); ++i)
      if (names[i] == service) return i;
    return names.size();
  }

  Id feature = 0;
};

}  // namespace gdt::test
