// The host's texts, moves and boxes of frame annotations: the 3D text of gycte3, the
// drafting-view text of gycttc, the move of gymtpo with a group, the boxes of gycco3 and gycdb2
// with the value gyrdvl gives, the host's switch of "IAFHAU" with the font, and the fixtures of
// boxed frames.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gdt/calling.hpp"
#include "gdt/drafting_parameters.hpp"
#include "gdt/relations.hpp"
#include "minihost/host.hpp"
#include "minihost/model/annotation_frames.hpp"
#include "minihost/model/leaders.hpp"
#include "minihost/services/geometry_access.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/frame_box_fixtures.hpp"
#include "minihost/testing/frame_cell_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost {
namespace {

using model::Id;
using model::Point2;
using namespace svc;
namespace fx = testing;
namespace p = gdt::drafting::param;

using Frame9 = std::array<double, 9>;
// Stands for the input that is not finite in the refusal tables below; being a double, it can take
// the place of an angle, a coordinate, an offset or a word of a frame.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A text of exactly `n` characters: `s` blank-padded or cut.
std::string padded(std::string_view s, std::size_t n) {
  // The cut comes first, so the resize below can only add blanks: "AB" with n = 4 becomes "AB" and
  // two blanks, and "ABCDE" with n = 4 becomes "ABCD".
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

// The targets of the links of class `cls` that `holder` holds, in order.
std::vector<Id> targetsOf(const model::Model& m, Id holder, std::int32_t cls) {
  // The ids are returned in the order the model lists the links, and a target linked twice appears
  // twice, so comparing the result with a one-element vector also proves that there is exactly one
  // link.
  std::vector<Id> out;
  for (const model::LinkId l : m.linksOfClass(holder, cls)) out.push_back(m.findLink(l)->target);
  return out;
}

// Compares with an absolute tolerance of 1e-9 in both coordinates. The checks do not stop the
// test, so one run can show several wrong corners, with `what` telling them apart.
void expectNear(Point2 got, Point2 want, const std::string& what) {
  EXPECT_NEAR(got[0], want[0], 1e-9) << what;
  EXPECT_NEAR(got[1], want[1], 1e-9) << what;
}

// The fixture standards and fonts, a drafting view on the plane z = 5 (its first axis y, its
// second -x) and the frame of that view.
struct FrameTexts : ::testing::Test, HostFixture {
  // The flag itself carries nothing: its initializer is there to run addDraftingStandards while
  // the fixture is built. Members are initialized in the order of their declaration, after the
  // HostFixture base that holds `m`, so the standards are in place before the view below is added.
  // Moving this member below `view` would turn that order round.
  bool standards = [this] {
    fx::addDraftingStandards(m);
    return true;
  }();
  // The number of the view and not an element id; its plane is reached through model::viewOf.
  std::int32_t view = fx::addView(host, fx::kTurnedViewFrame);

  // The refusal tests take one snapshot before a call and one after it; an empty firstDifference
  // between the two means that the call left the model as it was.
  fx::ModelSnapshot snap() { return fx::snapshot(m); }
  // Dereferences at once, so the id must be that of an annotation; for a point or an erased
  // element there would be no state to refer to.
  const model::AnnotationState& stateOf(Id a) { return *model::annotationOf(m, a); }
  // The first two numbers are the pair that setCells and piecesPerLine take further down, the last
  // two pick the first piece of the first line. The result is a pointer, null where there is no
  // such cell.
  const model::Cell* textCell(Id a) { return fx::cellOf(m, a, {1, 0, 1, 1}); }
  void makeViewCurrent(std::int32_t number) {
    // An ASSERT inside a helper leaves the helper and not the test that called it. After a failure
    // here the test still runs on, with whatever view was current before.
    ASSERT_EQ(gicbpl(mh, model::viewOf(m, number)->plane, err), 0) << err;
  }
  // gyratp's host type, subtype and AnnotationKind.
  std::array<std::int32_t, 3> typeOf(Id a) {
    std::int32_t type = 0, subtype = 0, presentation = 0, kind = 0, w5 = 0, w6 = 0, w7 = 0;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one. On failure the caller's comparison reports as well.
    EXPECT_EQ(gyratp(mh, a, type, subtype, presentation, kind, w5, w6, w7, err), 0) << err;
    return {type, subtype, kind};
  }
  Frame9 frameOf(Id e) {
    Frame9 f{};
    std::int32_t w1 = -1, w2 = -1;
    EXPECT_EQ(gytudb(mh, e, 1, w1, w2, f.data(), err), 0) << err;
    return f;
  }
  // Takes the value of the geometry result without asking whether it succeeded, so it is meant for
  // coordinates the host accepts.
  Id pointAt(geometry::Vec3 p) { return host.geometry().addPoint(m, p, false).value; }
};

// ---- gycte3 ------------------------------------------------------------------------------------

// What gycte3 is given; its defaults those of the frame builder's call: text kind 1, the block
// (1, 3, 1), no angle, position flags (1, 1) at (0, 0), a blank font of 80 characters, no label
// and one blank label field, in the turned frame.
struct Text3D {
  std::int32_t kind = 1;
  std::array<std::int32_t, 3> block{1, 3, 1};
  double angle = 0.0;
  std::array<std::int32_t, 2> flags{1, 1};
  std::array<double, 2> position{0.0, 0.0};
  // 0 is no anchor. Any other value must be a live element: an erased one is refused with
  // kNoElement.
  Id anchor = 0;
  std::string text = "0,05";
  // Set apart from the text so that a test can declare a length that does not agree with the
  // characters given, such as 5 for the four of "0,05".
  std::optional<std::int32_t> length;  // the text's own unless given
  // Two different values that differ from the other defaults, so that a swap shows when they are
  // read back from the kept textWords as 7, 8.
  std::int32_t workWord = 7, viewWord = 8;
  // Blank for its whole width means that no font is named, and the text then takes the font in
  // force.
  std::string font = std::string(80, ' ');
  std::int32_t labelCount = 0;
  Frame9 frame = fx::kTurnedViewFrame;
};

// The results start at -1, which is neither a success nor an expected refusal. A refused gycte3,
// gycco3 or gycdb2 must therefore have written 0 into `element` itself for the test to pass.
struct Made {
  int status = -1;
  std::int32_t err = -1;
  Id element = -1;
};

// Passes a Text3D to gycte3 word for word, without correcting anything, so that bad values reach
// the call. The declared length is the text's own size unless the test set another.
Made make3D(const Text3D& t) {
  Made r;
  const std::array<std::int32_t, 8> lengths{};
  // Room for eight label fields of 20 characters, matching the eight lengths above. The case of
  // nine labels therefore has to be refused by its count.
  const std::string labels(8 * 20, ' ');
  r.status =
      gycte3(kModel, t.kind, t.block.data(), 0, t.angle, t.flags.data(), t.position.data(), 0.0,
             t.anchor, t.length.value_or(static_cast<std::int32_t>(t.text.size())),
             gdt::TextIn(t.text), t.workWord, 0.0, gdt::TextIn(t.font), t.labelCount,
             lengths.data(), gdt::TextIn(labels), t.frame.data(), t.viewWord, r.element, r.err);
  return r;
}

// Runs three creations through one set of checks, then changes the height and font in force and
// creates once more. The second part shows that the style is read when the text is made and is not
// fixed with the standard.
TEST_F(FrameTexts, Gycte3_MakesA3DTextOfOneCellInTheHeightAndFontInForce) {
  struct Case {
    const char* name;
    Text3D given;
    double height;
    std::int32_t font;
    Point2 c1, c4;  // of its box, in the turned frame
  };
  const double h = fx::kIsoValues.ugehau;  // "UGEHAU" of the fixture "ISO": 3.5
  // Half the height for each character: 4 * 0.5 * 3.5 = 7, so the unturned box runs from (0, 0) to
  // (7, 0) along the first axis.
  const double w = 4 * 0.5 * h;            // four characters
  Text3D named;
  named.font = padded(fx::kIsoSymbolFont, 80);
  Text3D turned;
  turned.angle = 90.0;
  // With the angle of 90 degrees the width of 7 goes along the second axis: corner 1 is the
  // position (10, 20) itself and corner 4 is (10, 27).
  turned.position = {10.0, 20.0};
  const Case cases[] = {
      {"as the builder calls it", {}, h, 3, {0, 0}, {w, 0}},
      {"in the font named", named, h, fx::kIsoSymbolFontNumber, {0, 0}, {w, 0}},
      {"placed and turned", turned, h, 3, {10, 20}, {10, 20 + w}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Made r = make3D(c.given);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(typeOf(r.element), (std::array<std::int32_t, 3>{37, 2, 1}));
    EXPECT_EQ(frameOf(r.element), c.given.frame);
    const std::vector<fx::CellView> cells = fx::cellsOf(m, r.element);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].address, (std::array<std::int32_t, 4>{1, 0, 1, 1}));
    EXPECT_EQ(cells[0].text, "0,05");
    EXPECT_EQ(cells[0].height, c.height);
    EXPECT_EQ(cells[0].font, c.font);
    // Corner 1 is where the text was placed and corner 4 lies one text width further along its
    // direction, so these two prove both the place and the angle.
    const model::ExtentBox box = model::extentBox(stateOf(r.element));
    expectNear(box.c(1), c.c1, "c1");
    expectNear(box.c(4), c.c4, "c4");
    // Besides the visible cell the annotation keeps the words it was created with; the block and
    // the two words have to come back unchanged.
    const model::FrameCells* kept = fx::frameCellsOf(m, r.element);
    ASSERT_TRUE(kept->creation);
    EXPECT_EQ(kept->creation->block, c.given.block);
    EXPECT_EQ(kept->creation->textWords, (std::array<std::int32_t, 2>{7, 8}));
  }
  // The parameters in force when it is made.
  fx::setParameter(m, p::kUgehau, 2.0);
  // 2.0 and 6 differ from the 3.5 and 3 that the cases above found, so a style remembered from an
  // earlier text would fail the checks below.
  fx::setParameter(m, p::kUgrprg, 6);
  const Made r = make3D({});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(textCell(r.element)->height, 2.0);
  EXPECT_EQ(textCell(r.element)->font, 6);
}

// The flag raised by gictem holds for one creation: the first text is temporary and belongs to the
// current set, the second, made without another gictem, is not temporary.
TEST_F(FrameTexts, Gycte3_TakesATemporaryFlagAndItsSet) {
  const fx::ToleranceSet set = fx::addToleranceSet(m, 100, {});
  // Must come before the creation, since the new text is expected to be owned by the set that is
  // current at that moment.
  m.setCurrentSet(set.set);
  ASSERT_EQ(gictem(err), 0);
  const Made r = make3D({});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(m.find(r.element)->temporary());
  EXPECT_EQ(m.find(r.element)->sibling().owningSet, set.set);
  EXPECT_FALSE(m.find(make3D({}).element)->temporary()) << "the flag is used up";
}

TEST_F(FrameTexts, Gycte3_RefusesBadArgumentsAndMakesNothing) {
  // Made before the loop, so that creating and erasing this element falls outside the snapshots.
  const Id erased = erasedElement();
  struct Case {
    const char* name;
    Text3D given;
    std::int32_t code;
  };
  std::vector<Case> cases;
  // Starts from the defaults, which the first test shows to be accepted, and lets `change` spoil
  // them. The expected code can then come only from what that case changed.
  const auto add = [&cases](const char* name, std::int32_t code, auto change) {
    Text3D t;
    change(t);
    cases.push_back({name, t, code});
  };
  add("another text kind", code::kBadArgument, [](Text3D& t) { t.kind = 3; });
  add("position flags (1, 2)", code::kBadArgument, [](Text3D& t) { t.flags = {1, 2}; });
  add("an angle not finite", code::kBadArgument, [](Text3D& t) { t.angle = kNaN; });
  add("a position not finite", code::kBadArgument, [](Text3D& t) { t.position[1] = kNaN; });
  add("a frame of parallel axes", code::kBadArgument,
      [](Text3D& t) { t.frame = {0, 1, 1, 0, 0, 0, 0, 0, 0}; });
  add("a text longer than 132", code::kBadArgument, [](Text3D& t) {
    // The text has 140 characters so that the declared 133 lies within it. What is refused is the
    // limit of 132 and not a length beyond the text, which is the next case.
    t.text = std::string(140, 'X');
    t.length = 133;
  });
  add("a length beyond the text", code::kBadArgument, [](Text3D& t) { t.length = 5; });
  add("nine labels", code::kBadArgument, [](Text3D& t) { t.labelCount = 9; });
  add("a font the host lacks", code::kNoFont, [](Text3D& t) { t.font = padded("NO FONT", 80); });
  add("an anchor erased", code::kNoElement, [erased](Text3D& t) { t.anchor = erased; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, so a change made by one refused call is reported under its own
    // name and not under a later one.
    const fx::ModelSnapshot before = snap();
    const Made r = make3D(c.given);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.code);
    EXPECT_EQ(r.element, 0);
    EXPECT_EQ(fx::firstDifference(before, snap()), "");
  }
  std::int32_t element = -1;
  const std::array<std::int32_t, 3> block{1, 3, 1};
  const std::array<std::int32_t, 2> flags{1, 1};
  const std::array<double, 2> at{};
  // The label pointer may be null here because the label count is 0, and the text and frame are
  // otherwise well formed, which leaves the model as the thing refused.
  EXPECT_EQ(gycte3(kNoModel, 1, block.data(), 0, 0.0, flags.data(), at.data(), 0.0, 0, 1, "X", 0,
                   0.0, "", 0, nullptr, "", fx::kPlainViewFrame.data(), 0, element, err),
            1);
  EXPECT_EQ(err, code::kBadModel);
  EXPECT_EQ(element, 0);
}

// ---- gycttc ------------------------------------------------------------------------------------

struct ViewText {
  std::int32_t kind = 1;
  std::array<std::int32_t, 2> flags{1, 1};
  std::array<double, 2> position{0.0, 0.0};
  double angle = 0.0;
  // As in the 3D text, 0 is no anchor and an erased element is refused.
  Id anchor = 0;
  std::string text = "A|B";
  std::optional<std::int32_t> length;
};

// `element` goes in and comes out: 0 asks for a new text, any other id names the annotation to
// rewrite. It is copied into the result before the call so that a test can see what the call left
// there.
Made writeViewText(const ViewText& t, Id element) {
  Made r;
  r.element = element;
  const std::array<std::int32_t, 3> block{4, 3, 1};
  r.status = gycttc(kModel, t.kind, block.data(), 0, t.angle, t.flags.data(), t.position.data(),
                    0.0, t.anchor, t.length.value_or(static_cast<std::int32_t>(t.text.size())),
                    gdt::TextIn(t.text), r.element, r.err);
  return r;
}

TEST_F(FrameTexts, Gycttc_CreatesATextInTheCurrentViewAndRewritesOneWhateverItsType) {
  // A second view with another frame, so that the next two texts can prove that the view is looked
  // up at each creation.
  const std::int32_t other = fx::addView(host, fx::kPlainViewFrame);
  makeViewCurrent(view);
  ViewText t;
  t.position = {4.0, 6.0};
  const Made made = writeViewText(t, 0);
  ASSERT_EQ(made.status, 0) << made.err;
  // The first number tells where the text lives: 98 for one in a drafting view, 37 for the 3D text
  // of gycte3. Subtype and kind are the same for both.
  EXPECT_EQ(typeOf(made.element), (std::array<std::int32_t, 3>{98, 2, 1}));
  EXPECT_EQ(stateOf(made.element).view, view);
  // The caller gives no frame to gycttc; the one read back is that of the current view.
  EXPECT_EQ(frameOf(made.element), fx::kTurnedViewFrame);
  expectNear(stateOf(made.element).position, {4.0, 6.0}, "position");
  EXPECT_EQ(textCell(made.element)->text, "A|B");
  EXPECT_EQ(textCell(made.element)->height, fx::kIsoValues.ugehau);
  // Another current view takes the next one.
  makeViewCurrent(other);
  const Made second = writeViewText({}, 0);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(stateOf(second.element).view, other);

  // Rewritten: the text only; its height, font and place stay, whatever is in force now.
  fx::setParameter(m, p::kUgehau, 9.0);
  // Height 9.0 and font 6 are in force from here to the end of the test. A rewrite that took the
  // style in force would show them in place of the 3.5 and 3 the text was made with.
  fx::setParameter(m, p::kUgrprg, 6);
  ViewText again;
  // Ends in a blank on purpose: the declared length counts all six characters, and the last one
  // must still be there when the cell is read.
  again.text = "B-C l ";
  // A position is passed with the rewrite as well, and the check below that the text still stands
  // at (4, 6) shows that it is not used.
  again.position = {50.0, 50.0};
  const Made rewritten = writeViewText(again, made.element);
  ASSERT_EQ(rewritten.status, 0) << rewritten.err;
  EXPECT_EQ(rewritten.element, made.element);
  EXPECT_EQ(fx::cellsOf(m, made.element).size(), 1u);
  EXPECT_EQ(textCell(made.element)->text, "B-C l ");
  EXPECT_EQ(textCell(made.element)->height, fx::kIsoValues.ugehau);
  EXPECT_EQ(textCell(made.element)->font, 3);
  expectNear(stateOf(made.element).position, {4.0, 6.0}, "place kept");

  // A 3D text of several pieces and lines, or of none, becomes the one piece of one line: in the
  // style of its first piece, or in the style in force when its first line has none.
  struct Rewrite {
    const char* name;
    std::vector<fx::LineSpec> lines;
    double height;
    std::int32_t font;
  };
  const Rewrite rewrites[] = {
      {"pieces and lines", {{{"ONE", 1.5, 4}, {"TWO", 2.0, 5}}, {{"LINE 2", 1.0, 0}}}, 1.5, 4},
      {"an empty first line", {{}, {{"LINE 2", 1.0, 0}}}, 9.0, 6},
      {"no cells", {}, 9.0, 6},
  };
  for (const Rewrite& c : rewrites) {
    SCOPED_TRACE(c.name);
    const Made text3d = make3D({});
    ASSERT_EQ(text3d.status, 0) << text3d.err;
    // Replaces the one cell that make3D wrote by the lines of the case, which may be none at all.
    ASSERT_TRUE(fx::setCells(m, text3d.element, 1, 0, c.lines));
    const model::Point2 place = stateOf(text3d.element).position;
    ASSERT_EQ(writeViewText({}, text3d.element).status, 0);
    // One entry of value 1: a single line with a single piece, so nothing of the former second
    // line is left.
    EXPECT_EQ(fx::piecesPerLine(m, text3d.element, 1, 0), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(textCell(text3d.element)->text, "A|B");
    EXPECT_EQ(textCell(text3d.element)->height, c.height);
    EXPECT_EQ(textCell(text3d.element)->font, c.font);
    expectNear(stateOf(text3d.element).position, place, "place kept");
  }
  // A text annotation never placed gets its cell in the style in force.
  const Id bare = m.create(model::type::kOtherAnnotation, 2);
  // This element was created straight in the model, without gycte3 or gycttc, so it has no piece
  // to take a style from and gets the 9.0 in force.
  ASSERT_EQ(writeViewText({}, bare).status, 0);
  EXPECT_EQ(textCell(bare)->text, "A|B");
  EXPECT_EQ(textCell(bare)->height, 9.0);
}

// Differs from the refusals of gycte3 in the element word: here it keeps the caller's value, be it
// 0 or an id, where gycte3 sets it to 0.
TEST_F(FrameTexts, Gycttc_RefusesAndLeavesTheElementWordAsGiven) {
  const Id frame = fx::addFrameAnnotation(m, 3, "0,1 ");
  const Id erased = erasedElement();
  const Id point = element();
  struct Case {
    const char* name;
    bool current;  // a current view
    Id element;
    ViewText given;
    std::int32_t code;
  };
  ViewText otherKind;
  otherKind.kind = 2;
  ViewText flags;
  flags.flags = {2, 1};
  ViewText longText;
  // One more than the three characters of "A|B".
  longText.length = 4;
  ViewText anchored;
  anchored.anchor = erased;
  const Case cases[] = {
      {"no current view", false, 0, {}, code::kNoCurrentView},
      {"a frame is no text", true, frame, {}, code::kNotAText},
      {"an erased element", true, erased, {}, code::kNoElement},
      {"a point", true, point, {}, code::kNotAnAnnotation},
      {"another text kind", true, 0, otherKind, code::kBadArgument},
      {"position flags (2, 1)", true, 0, flags, code::kBadArgument},
      {"a length beyond the text", true, 0, longText, code::kBadArgument},
      {"an anchor erased", true, 0, anchored, code::kNoElement},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the working plane directly, 0 being none, and before the snapshot is taken, so that
    // this change is not counted against the call.
    m.draftingObjects().currentPlane = c.current ? model::viewOf(m, view)->plane : 0;
    const fx::ModelSnapshot before = snap();
    const Made r = writeViewText(c.given, c.element);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.code);
    // For the four cases that name an element this is its id, for the others the 0 that went in.
    EXPECT_EQ(r.element, c.element);
    EXPECT_EQ(fx::firstDifference(before, snap()), "");
  }
  // A working plane that was erased is no current view.
  makeViewCurrent(view);
  // The view is made current first and its plane erased afterwards, so the refusal below is due to
  // the erased plane and not to a view that was never chosen.
  ASSERT_TRUE(m.erase(model::viewOf(m, view)->plane));
  const Made r = writeViewText({}, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, code::kNoCurrentView);
}

// ---- gymtpo ------------------------------------------------------------------------------------

TEST_F(FrameTexts, Gymtpo_MovesTheCellsBoxTextPositionLeaderStartsAndDefinitionPoints) {
  const Id text = fx::addNoteWithCells(m, view, {10, 10}, {{{"NOTE", 2.0, 0}}});
  ASSERT_NE(fx::addLeader(m, text, {{10, 10}, {0, 0}}), 0);
  // The first point of a leader hangs on the text and the others on what it points at. The offset
  // (3, -4) takes (18, 13) to (21, 9), while (25, 25) and (30, 40) stay.
  ASSERT_NE(fx::addLeader(m, text, {{18, 13}, {25, 25}, {30, 40}}), 0);
  const Id dimension = fx::addDimensionWithCells(m, view, {});
  // A copy taken before the move; the corners are numbered from 1 to 4 and each must shift by the
  // same offset.
  const model::ExtentBox box = model::extentBox(stateOf(text));
  const std::array<double, 2> d{3.0, -4.0};
  ASSERT_EQ(gymtpo(mh, text, 2, d.data(), err), 0) << err;
  const model::ExtentBox moved = model::extentBox(stateOf(text));
  for (std::size_t k = 1; k <= 4; ++k)
    expectNear(moved.c(k), {box.c(k)[0] + 3, box.c(k)[1] - 4}, "corner " + std::to_string(k));
  std::array<double, 2> position{};
  ASSERT_EQ(gyrptx(mh, text, position.data(), err), 0);
  expectNear(position, {13, 6}, "text position");
  EXPECT_EQ(fx::leaderPoints(m, text, 1), (std::vector<Point2>{{13, 6}, {0, 0}}));
  EXPECT_EQ(fx::leaderPoints(m, text, 2), (std::vector<Point2>{{21, 9}, {25, 25}, {30, 40}}));
  EXPECT_EQ(textCell(text)->text, "NOTE");

  ASSERT_EQ(gymtpo(mh, dimension, 2, d.data(), err), 0) << err;
  // The two definition points move together, so their distance of 20 along the first axis, and
  // with it what the dimension measures, is unchanged.
  EXPECT_EQ(stateOf(dimension).points, (std::vector<Point2>{{3, -4}, {23, -4}}));
  // A 3D annotation moves in the coordinates of its own frame.
  const Made text3d = make3D({});
  ASSERT_EQ(gymtpo(mh, text3d.element, 2, d.data(), err), 0) << err;
  // The offset is added to the position inside the frame, (0, 0) to (3, -4), and the frame in
  // space stays as it was.
  expectNear(stateOf(text3d.element).position, {3, -4}, "3D text");
  EXPECT_EQ(frameOf(text3d.element), fx::kTurnedViewFrame);
}

TEST_F(FrameTexts, Gymtpo_AGroupsLeaderMovesItsMembersAMemberMovesAlone) {
  const Id leader = fx::addNoteWithCells(m, view, {0, 0}, {{{"LEAD", 1.0, 0}}});
  const Id member1 = fx::addNoteWithCells(m, view, {10, 0}, {{{"M1", 1.0, 0}}});
  const Id member2 = fx::addNoteWithCells(m, view, {20, 0}, {{{"M2", 1.0, 0}}});
  const Id alone = fx::addNoteWithCells(m, view, {30, 0}, {{{"ALONE", 1.0, 0}}});
  // A point has no position of an annotation to move. It stands between two members so that the
  // move must pass over it and still reach member2.
  const Id point = element();
  ASSERT_NE(fx::addLeader(m, member1, {{10, 0}, {10, -10}}), 0);
  // The first id is the group's leader; the order of this list is what makes `leader` carry the
  // others along.
  ASSERT_TRUE(fx::addDraftingGroup(m, {leader, member1, point, member2}));
  struct Case {
    const char* name;
    Id moved;
    std::array<Point2, 4> after;  // leader, member 1, member 2, alone
  };
  // The cases run one after the other on the same annotations, so each row starts from the one
  // before: member2 goes from (20, 0) to (21, 2) with its leader and then to (22, 4) by itself.
  const Case cases[] = {
      {"the leader takes its members", leader, {{{1, 2}, {11, 2}, {21, 2}, {30, 0}}}},
      {"a member moves alone", member2, {{{1, 2}, {11, 2}, {22, 4}, {30, 0}}}},
      {"an annotation in no group", alone, {{{1, 2}, {11, 2}, {22, 4}, {31, 2}}}},
  };
  const std::array<double, 2> d{1.0, 2.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(gymtpo(mh, c.moved, 2, d.data(), err), 0) << err;
    const std::array<Id, 4> all{leader, member1, member2, alone};
    for (std::size_t i = 0; i < all.size(); ++i)
      expectNear(stateOf(all[i]).position, c.after[i], "annotation " + std::to_string(i + 1));
  }
  // Member1 moved once, with the group, so its leader line starts at (10, 0) + (1, 2) = (11, 2)
  // and still ends at (10, -10).
  EXPECT_EQ(fx::leaderPoints(m, member1, 1), (std::vector<Point2>{{11, 2}, {10, -10}}))
      << "a member's leader starts where it moved";
}

TEST_F(FrameTexts, Gymtpo_RefusesAndMovesNothing) {
  const Id text = fx::addNoteWithCells(m, view, {10, 10}, {{{"NOTE", 2.0, 0}}});
  const Id erased = erasedElement();
  const Id point = element();
  struct Case {
    const char* name;
    Id element;
    std::int32_t mode;
    std::array<double, 2> offset;
    std::int32_t code;
  };
  // Mode 2 is the one used by the moves that succeed, so the first row is refused for its mode and
  // the others for their offset or element.
  const Case cases[] = {
      {"mode 1", text, 1, {1, 1}, code::kBadArgument},
      {"an offset not finite", text, 2, {1, kNaN}, code::kBadArgument},
      {"an erased element", erased, 2, {1, 1}, code::kNoElement},
      {"a point", point, 2, {1, 1}, code::kNotAnAnnotation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fx::ModelSnapshot before = snap();
    EXPECT_EQ(gymtpo(mh, c.element, c.mode, c.offset.data(), err), 1);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(fx::firstDifference(before, snap()), "");
  }
  // The null offset is tried apart from the table, whose rows hold their offsets by value.
  EXPECT_EQ(gymtpo(mh, text, 2, nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

// ---- gycco3 and gyrdvl -------------------------------------------------------------------------

// The builder's box on a planar face: G (10, 15, 40) on the top face and E 20 above it, in the
// frame of the plane y = 15 whose origin is G and whose first axis is the normal +z.
constexpr Frame9 kBoxFrame{10, 0, 1, 15, 0, 0, 40, 1, 0};

struct Box3D {
  std::int32_t count = 2;
  std::array<Id, 2> supports{};
  std::int32_t kind = 1;
  std::int32_t flag = 2;
  std::array<Id, 2> anchors{};  // the supports unless given
  bool anchorsGiven = false;
  // The nine words go by coordinate: x of the origin, first axis and second axis, then the three
  // y, then the three z. kBoxFrame is thus the origin (10, 15, 40), the first axis (0, 0, 1) and
  // the second (1, 0, 0).
  Frame9 frame = kBoxFrame;
  std::int32_t lineFlag = 0;
};

Made makeBox3D(const Box3D& b) {
  Made r;
  const std::array<double, 2> position{1.0, 1.0};
  const std::array<double, 3> a{}, bpoint{};
  // The anchors follow the supports unless a case sets its own, which lets a test spoil an anchor
  // while both supports stay good.
  const std::array<Id, 2> anchors = b.anchorsGiven ? b.anchors : b.supports;
  r.status = gycco3(kModel, b.count, b.supports.data(), b.kind, b.flag, position.data(), 0.0,
                    anchors.data(), 0, b.frame.data(), b.lineFlag, a.data(), bpoint.data(),
                    r.element, r.err);
  return r;
}

TEST_F(FrameTexts, Gycco3_MakesADimensionTypeBoxWhoseEndsKeepThePointsCoordinates) {
  // E - G is (0, 0, 20), which lies wholly along the first axis of kBoxFrame; in the frame the
  // ends are therefore (0, 0) and (20, 0).
  const Id g = pointAt({10, 15, 40}), e = pointAt({10, 15, 60});
  struct Case {
    const char* name;
    std::int32_t dimensionKind, kind;
  };
  // Kind 1 is stored as 5, while 3 and 6 are kept as given, so the number read back is not always
  // the one passed in.
  const Case cases[] = {{"the builder's kind 1", 1, 5}, {"kind 3", 3, 3}, {"kind 6", 6, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box3D b;
    b.supports = {g, e};
    b.kind = c.dimensionKind;
    const Made r = makeBox3D(b);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(typeOf(r.element), (std::array<std::int32_t, 3>{37, 3, c.kind}));
    EXPECT_EQ(frameOf(r.element), kBoxFrame);
    std::array<std::int32_t, 3> words{};
    std::array<double, 12> points{};
    ASSERT_EQ(gyrpdi(mh, r.element, words.data(), points.data(), err), 0) << err;
    expectNear({points[0], points[1]}, {0, 0}, "p1 at G");
    expectNear({points[2], points[3]}, {20, 0}, "p2 at E, along U");
    EXPECT_TRUE(fx::cellsOf(m, r.element).empty()) << "no text";
    // One leader from E to G, with the host's arrow.
    ASSERT_EQ(fx::leadersOf(m, r.element).size(), 1u);
    EXPECT_EQ(fx::leadersOf(m, r.element)[0].symbol, model::kBoxLeaderSymbol);
    // The leader runs from the second end to the first, against the order of the points above.
    EXPECT_EQ(fx::leaderPoints(m, r.element, 1), (std::vector<Point2>{{20, 0}, {0, 0}}));
    double value = -1;
    std::int32_t w1 = -1, w2 = -1;
    ASSERT_EQ(gyrdvl(mh, r.element, w1, w2, value, err), 0) << err;
    EXPECT_NEAR(value, 20.0, 1e-12);
    EXPECT_EQ(w1, 0);
    EXPECT_EQ(w2, 0);
  }
  // The box keeps nothing of the parameters in force: one made with "UMOBAS" forced is one made
  // without.
  Box3D b;
  b.supports = {g, e};
  const Made plain = makeBox3D(b);
  // Any value other than the saved one will do, as what matters is that the two boxes are made
  // under different settings.
  const std::int32_t saved = fx::parameter(m, p::kUmobas)[0], forced = saved + 1;
  ASSERT_EQ(gymcpn(mh, "UMOBAS", 4, 1, &forced, err), 0) << err;
  const Made withForced = makeBox3D(b);
  // Put back before the results are checked, so the rest of the test runs with the parameter as it
  // was.
  ASSERT_EQ(gymcpn(mh, "UMOBAS", 4, 1, &saved, err), 0) << err;
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(withForced.status, 0) << withForced.err;
  // Compares the whole state of the two annotations, so a trace of the forced parameter in any
  // compared field would show.
  EXPECT_EQ(stateOf(withForced.element), stateOf(plain.element));
  // The points go; the boxes stay as they are, and the builder writes the leader's symbol.
  const Made r = makeBox3D(b);
  // From here on the box has no supports left. Its leader must still be readable and writable, and
  // its value still 20, because the ends are stored in the annotation itself.
  ASSERT_TRUE(m.erase(g));
  ASSERT_TRUE(m.erase(e));
  std::int32_t symbol = -1, w[5]{};
  double a = 0, s = 0, data[4]{};
  ASSERT_EQ(gygayi(mh, r.element, 1, symbol, a, s, w[0], w[1], data, w[2], w[3], w[4], err), 0);
  EXPECT_EQ(symbol, model::kBoxLeaderSymbol);
  const std::array<double, 2> end{0.0, 0.0};
  // The values a and s go back as gygayi gave them, but in the opposite order, and the end (0, 0)
  // is the one the leader already has on G. The symbol is what changes, from the host's arrow to
  // 0.
  ASSERT_EQ(gymayn(mh, r.element, end.data(), 0, s, a, 1.0, err), 0) << err;
  EXPECT_EQ(fx::leadersOf(m, r.element)[0].symbol, 0);
  double value = 0;
  ASSERT_EQ(gyrdvl(mh, r.element, w[0], w[1], value, err), 0) << err;
  EXPECT_NEAR(value, 20.0, 1e-12);
}

TEST_F(FrameTexts, Gycco3_TakesThePointsFeetInAFrameOfAnyAxes) {
  // A frame whose axes are not of unit length nor square: the ends are still the points'
  // places, and a point off the plane is taken at its foot.
  const Frame9 slanted{1, 2, 1, 2, 0, 1, 3, 0, 0};        // O (1, 2, 3), U (2, 0, 0), V (1, 1, 0)
  // The point is (4.5, 2.5, 3). Less the origin that is (3.5, 0.5, 0), and as only V has a y
  // component, v = 0.5 and u = (3.5 - 0.5) / 2 = 1.5. A plain dot product with U would give 7,
  // since the axes are neither of unit length nor square.
  const Id a = pointAt({1 + 2 * 1.5 + 0.5, 2 + 0.5, 3});  // u 1.5, v 0.5
  const Id b = pointAt({1 - 1, 2 + 2, 3 + 7});            // u -1.5, v 2, 7 off the plane
  Box3D box;
  box.supports = {a, b};
  box.frame = slanted;
  const Made r = makeBox3D(box);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Point2> ends = stateOf(r.element).points;
  ASSERT_EQ(ends.size(), 2u);
  expectNear(ends[0], {1.5, 0.5}, "p1");
  expectNear(ends[1], {-1.5, 2.0}, "p2");
  double value = 0;
  std::int32_t w1 = 0, w2 = 0;
  ASSERT_EQ(gyrdvl(mh, r.element, w1, w2, value, err), 0) << err;
  // The feet are (4.5, 2.5, 3) and (0, 4, 3), about 4.74 apart. The stored ends differ by (3,
  // -1.5), whose length is about 3.35, so the value has to be measured in space through the frame
  // and not from the stored coordinates alone.
  EXPECT_NEAR(value, std::hypot(4.5 - 0.0, 2.5 - 4.0), 1e-12) << "the feet's distance";
}

// Two kinds of refusal are kept apart: kBoxNotMade for a request that is well formed but of a sort
// the host does not build, and kBadArgument for values that are out of range.
TEST_F(FrameTexts, Gycco3_RefusesWhatItDoesNotMakeYetAndBadArguments) {
  const Id g = pointAt({10, 15, 40}), e = pointAt({10, 15, 60});
  const Id line =
      host.geometry().addLine(m, gdt::LineRecord{{{0, 10, 1, 0, 0, 0, 15, 40}}}, false).value;
  const Id erased = erasedElement();
  struct Case {
    const char* name;
    Box3D given;
    std::int32_t code;
  };
  std::vector<Case> cases;
  // As in the test of gycte3, each case spoils an otherwise accepted box, here the one on G and E.
  const auto add = [&](const char* name, std::int32_t code, auto change) {
    Box3D b;
    b.supports = {g, e};
    change(b);
    cases.push_back({name, b, code});
  };
  add("one support", code::kBoxNotMade, [&](Box3D& b) {
    b.count = 1;
    b.supports = {line, 0};
  });
  add("a line and a point", code::kBoxNotMade, [&](Box3D& b) { b.supports = {line, e}; });
  // Flag 1 is known but not built, while flag 3 below is no flag at all; hence the different
  // codes.
  add("position flag 1", code::kBoxNotMade, [](Box3D& b) { b.flag = 1; });
  add("the line flag set", code::kBoxNotMade, [](Box3D& b) { b.lineFlag = 1; });
  // The array of supports has room for two ids, so the call has to refuse on the count itself.
  add("three supports", code::kBadArgument, [](Box3D& b) { b.count = 3; });
  add("no support", code::kBadArgument, [](Box3D& b) { b.count = 0; });
  add("position flag 3", code::kBadArgument, [](Box3D& b) { b.flag = 3; });
  add("a frame of parallel axes", code::kBadArgument,
      [](Box3D& b) { b.frame = {0, 1, 2, 0, 0, 0, 0, 0, 0}; });
  add("a frame not finite", code::kBadArgument, [](Box3D& b) { b.frame[4] = kNaN; });
  add("an erased support", code::kNoElement, [&](Box3D& b) { b.supports = {g, erased}; });
  // Both supports are live here, which shows that the anchors are checked for themselves.
  add("an erased anchor", code::kNoElement, [&](Box3D& b) {
    b.anchorsGiven = true;
    b.anchors = {g, erased};
  });
  // Along a first axis of length 4, a point 1.7e308 out has no finite place in the frame.
  const Id far = pointAt({10, 15, 1.7e308});
  add("a point too far out for the frame", code::kBadArgument, [&](Box3D& b) {
    b.supports = {g, far};
    // The point is finite, but 4 * 1.7e308 exceeds the largest double, about 1.8e308, so the
    // projection on this axis overflows and must be refused before an infinite end is stored.
    b.frame = {10, 0, 1, 15, 0, 0, 40, 4, 0};
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fx::ModelSnapshot before = snap();
    const Made r = makeBox3D(c.given);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.code);
    EXPECT_EQ(r.element, 0);
    EXPECT_EQ(fx::firstDifference(before, snap()), "");
  }
  // gyrdvl of an annotation without two ends.
  const Id text = fx::addNoteWithCells(m, view, {0, 0}, {{{"NOTE", 1.0, 0}}});
  double value = -1;
  std::int32_t w1 = -1, w2 = -1;
  EXPECT_EQ(gyrdvl(mh, text, w1, w2, value, err), 1);
  EXPECT_EQ(err, code::kNotDimensionLike);
  // The value started at -1, so the refused call has set it to 0 and did not merely leave it
  // alone.
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(gyrdvl(mh, g, w1, w2, value, err), 1);
  EXPECT_EQ(err, code::kNotAnAnnotation);
}

// The model's frame box refuses before it changes anything: the annotation stays as it was.
TEST_F(FrameTexts, AFrameBoxTheModelRefusesChangesNothing) {
  const Id note = fx::addNoteWithCells(m, view, {4, 6}, {{{"NOTE", 1.0, 0}}});
  const Id point = pointAt({1, 2, 3});
  struct Case {
    const char* name;
    Id a;
    std::int32_t view;
    bool frame;
    std::array<Point2, 2> ends;
    std::int32_t leaderFrom;
  };
  // A good pair of ends for the rows that are refused for something else.
  const std::array<Point2, 2> ends{{{0, 0}, {20, 0}}};
  // View 0 stands for a box in space and needs a frame; any other number must be a view of the
  // model and excludes a frame, since the view has its own. The leader starts from end 1 or 2.
  const Case cases[] = {
      {"no annotation", point, 0, true, ends, 2},
      {"a view the model lacks", note, 99, false, ends, 1},
      {"a frame given with a view", note, view, true, ends, 1},
      {"no frame without a view", note, 0, false, ends, 2},
      {"an end not finite", note, view, false, {{{0, 0}, {kNaN, 0}}}, 1},
      {"an end infinite",
       note,
       0,
       true,
       {{{std::numeric_limits<double>::infinity(), 0}, {1, 0}}},
       2},
      {"a leader from end 3", note, view, false, ends, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fx::ModelSnapshot before = snap();
    // Calls the model directly and not through gycco3 or gycdb2, so that combinations these two do
    // not pass on can be tried as well.
    EXPECT_FALSE(model::makeFrameBox(m, c.a, 5, c.view, c.frame ? &kBoxFrame : nullptr, c.ends,
                                     c.leaderFrom, 0));
    EXPECT_EQ(fx::firstDifference(before, snap()), "");
  }
}

// ---- gycdb2 ------------------------------------------------------------------------------------

struct ViewBox {
  std::int32_t count = 2;
  std::int32_t flag = 2;
  Id first = 0, second = 0, anchor = 0;
  // Positions in the coordinates of the view, 20 apart along its second axis.
  std::array<double, 2> a{10, 25}, b{10, 5};
};

// Both base points are passed with the same word 1 after them; the ends of the box come from a and
// b.
Made makeViewBox(const ViewBox& v) {
  Made r;
  const std::array<double, 2> position{1.0, 1.0};
  r.status = gycdb2(kModel, v.count, 0, 0, 0.0, v.flag, position.data(), 0.0, v.first, v.anchor, 1,
                    v.second, 1, v.a.data(), v.b.data(), r.element, r.err);
  return r;
}

TEST_F(FrameTexts, Gycdb2_MakesTheBoxInTheCurrentViewFromPositionsAAndB) {
  makeViewCurrent(view);
  ViewBox v;
  // The base points lie nowhere near A and B, so ends computed from the points would not match the
  // checks below.
  v.first = pointAt({1, 2, 3});
  v.second = pointAt({4, 5, 6});
  v.anchor = v.first;
  const Made r = makeViewBox(v);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(typeOf(r.element), (std::array<std::int32_t, 3>{98, 3, 5}));
  EXPECT_EQ(stateOf(r.element).view, view);
  EXPECT_EQ(stateOf(r.element).points, (std::vector<Point2>{{10, 25}, {10, 5}}));
  // Here the leader runs from the first end to the second, while the box of gycco3 has it the
  // other way round.
  EXPECT_EQ(fx::leaderPoints(m, r.element, 1), (std::vector<Point2>{{10, 25}, {10, 5}}));
  EXPECT_EQ(fx::leadersOf(m, r.element)[0].symbol, model::kBoxLeaderSymbol);
  EXPECT_NE(m.find(v.first), nullptr) << "the base points stay";
  EXPECT_NE(m.find(v.second), nullptr);
  double value = 0;
  std::int32_t w1 = 0, w2 = 0;
  ASSERT_EQ(gyrdvl(mh, r.element, w1, w2, value, err), 0) << err;
  // |25 - 5| = 20: the value follows from the two positions.
  EXPECT_NEAR(value, 20.0, 1e-12);
}

TEST_F(FrameTexts, Gycdb2_RefusesAndMakesNothing) {
  const Id first = pointAt({1, 2, 3}), second = pointAt({4, 5, 6});
  const Id erased = erasedElement();
  // Serves twice: as the working plane that makes the view current, and as a live element that is
  // not a point for the base point refused below.
  const Id plane = model::viewOf(m, view)->plane;
  struct Case {
    const char* name;
    bool current;
    ViewBox given;
    std::int32_t code;
  };
  std::vector<Case> cases;
  const auto add = [&](const char* name, bool current, std::int32_t code, auto change) {
    ViewBox v;
    v.first = first;
    v.second = second;
    change(v);
    cases.push_back({name, current, v, code});
  };
  add("no current view", false, code::kNoCurrentView, [](ViewBox&) {});
  add("count 1", true, code::kBadArgument, [](ViewBox& v) { v.count = 1; });
  // gycdb2 gives kBadArgument for flag 1, where gycco3 answers kBoxNotMade.
  add("position flag 1", true, code::kBadArgument, [](ViewBox& v) { v.flag = 1; });
  add("a position not finite", true, code::kBadArgument, [](ViewBox& v) { v.b[0] = kNaN; });
  add("a base point erased", true, code::kNoElement, [&](ViewBox& v) { v.second = erased; });
  add("a base point that is a plane", true, code::kBoxNotMade,
      [&](ViewBox& v) { v.first = plane; });
  add("an anchor erased", true, code::kNoElement, [&](ViewBox& v) { v.anchor = erased; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Before the snapshot, so that switching the current view is not taken for a change made by
    // the call.
    m.draftingObjects().currentPlane = c.current ? plane : 0;
    const fx::ModelSnapshot before = snap();
    const Made r = makeViewBox(c.given);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.code);
    EXPECT_EQ(r.element, 0);
    EXPECT_EQ(fx::firstDifference(before, snap()), "");
  }
}

// ---- The switch of "IAFHAU" with the font -----------------------------------------------------

TEST_F(FrameTexts, TheFontSwitchChangesIafhauWhenUgrprgIsWritten) {
  // Both values are read before the switch is installed; they are what the second case must lead
  // back to.
  const double h0 = fx::parameter(m, p::kIafhau)[0];
  const std::int32_t font0 = fx::parameter(m, p::kUgrprg)[0];
  fx::switchHeightWithFont(host, 7.5);
  struct Case {
    const char* name;
    std::int32_t font;
    double height;
  };
  // The order matters, as each case starts from the height the one before has left. The second
  // returns from 7.5 to h0, the third goes to 7.5 again, and only so does the fourth show that an
  // unlisted font leaves the height alone.
  const Case cases[] = {
      {"the ISO symbol font", fx::kIsoSymbolFontNumber, 7.5},
      {"the standard's font again", font0, h0},
      {"the American symbol font", fx::kAmericanSymbolFontNumber, 7.5},
      {"a font not listed leaves it", 40, 7.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The position in the log before the call, so that the writes of earlier cases are not counted
    // in this one.
    const std::size_t from = host.log().calls().size();
    ASSERT_EQ(viaHost<gdt::imp::Id::gymcpn>()(mh, gdt::TextIn("UGRPRG"), 4, 1, &c.font, err), 0)
        << err;
    // The height has changed although the call named the font alone; the log check that follows
    // must not show a write for it.
    EXPECT_EQ(fx::parameter(m, p::kIafhau)[0], c.height);
    EXPECT_EQ(fx::parameterWrites(host.log(), from),
              (std::vector<fx::ParameterWrite>{{"UGRPRG", {c.font}, {}}}))
        << "the log shows the font written only";
  }
  // Another parameter changes nothing of it, and without the switch nothing changes.
  const std::int32_t one = 1;
  ASSERT_EQ(gymcpn(mh, "UVISUA", 4, 1, &one, err), 0);
  EXPECT_EQ(fx::parameter(m, p::kIafhau)[0], 7.5);
  // An empty list takes the switch away. Writing font0 led back to h0 in the second case above;
  // now the height stays at 7.5.
  fx::setFontHeights(host, {});
  ASSERT_EQ(gymcpn(mh, "UGRPRG", 4, 1, &font0, err), 0);
  EXPECT_EQ(fx::parameter(m, p::kIafhau)[0], 7.5);
}

// ---- The fixtures ------------------------------------------------------------------------------

struct BoxedFrames : ::testing::Test, HostFixture {};

TEST_F(BoxedFrames, EachFrameStandsOverItsSupportWithItsDatumAndItsSet) {
  struct Case {
    const char* name;
    fx::BoxSupport on;
    std::int32_t type;   // of the designated element
    std::int32_t sense;  // of the face in its skin, 0 for none
  };
  const Case cases[] = {
      {"a planar face", fx::BoxSupport::PlanarFace, 6, 1},
      {"a cylindrical face", fx::BoxSupport::CylindricalFace, 6, 0},
      {"a face held reversed", fx::BoxSupport::ReversedFace, 6, -1},
      {"a face of the solid", fx::BoxSupport::SolidFace, 36, 0},
      {"a line", fx::BoxSupport::Line, 2, 0},
      {"a reference", fx::BoxSupport::Reference, 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A host for each support, so that the sets, datums and current set of one case cannot satisfy
    // the checks of another.
    Host h;
    model::Model& hm = h.model();
    std::int32_t e = 0;
    const fx::BoxedFrame b = fx::addBoxedFrame(h, c.on, fx::kLargeTextSize);
    ASSERT_NE(b.designated, 0);
    // Proves that the fixture built the sort of support asked for, before anything that depends on
    // it is looked at.
    EXPECT_EQ(hm.find(b.designated)->type, c.type);
    // The frame: a tolerance frame of the tolerance, in its frame, its text the third value.
    std::int32_t type = 0, subtype = 0, presentation = 0, kind = 0, w5 = 0, w6 = 0, w7 = 0;
    ASSERT_EQ(gyratp(kModel, b.frame, type, subtype, presentation, kind, w5, w6, w7, e), 0);
    EXPECT_EQ((std::array<std::int32_t, 3>{type, subtype, kind}),
              (std::array<std::int32_t, 3>{37, 1, 14}));
    Frame9 f{};
    std::int32_t u1 = 0, u2 = 0;
    ASSERT_EQ(gytudb(kModel, b.frame, 1, u1, u2, f.data(), e), 0);
    EXPECT_EQ(f, b.view.values);
    ASSERT_NE(fx::cellOf(hm, b.frame, {1, 0, 1, 1}), nullptr);
    EXPECT_EQ(fx::cellOf(hm, b.frame, {1, 0, 1, 1})->text, fx::kBoxedFrameText);
    // The tolerance's application number determines the class of the link from the frame to its
    // owner, so it has to be read before the link can be looked for.
    const std::int32_t number = hm.find(b.tolerance)->application()->number;
    EXPECT_EQ(hm.find(b.tolerance)->application()->owner(), b.owner);
    EXPECT_EQ(targetsOf(hm, b.frame, gdt::rel::draftingToOwner(number)), std::vector<Id>{b.owner});
    // The set: current, its status element, the size, owning the feature.
    Id current = 0, set = 0;
    ASSERT_EQ(gt3qcp(kModel, current, e), 0);
    EXPECT_EQ(current, b.set.set);
    // The feature is the first element the owner points at; its set must be the one that is
    // current, which ties the feature, the owner and the set together.
    const Id feature = hm.pointedSet(b.owner)[0];
    ASSERT_EQ(gmares(kModel, feature, set, e), 0);
    EXPECT_EQ(set, b.set.set);
    std::array<char, 8> font{};
    std::array<std::int32_t, 3> style{};
    std::int32_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    ASSERT_EQ(t3grtsi(kModel, b.set.status, {font.data(), 8}, style.data(), s1, s2, s3, s4, e), 0)
        << e;
    // The size is the third word of the style, read from the status element of the set.
    EXPECT_EQ(style[2], fx::kLargeTextSize);
    // The datum of the second feature and its reference text.
    std::int32_t count = 0, stack = 0;
    ASSERT_EQ(gt3rts(kModel, b.second, 1, 10, 1, count, stack, e), 0) << e;
    // gt3rts hands its result over as a stack, and takeStack turns it into ids. Exactly one is
    // expected, the datum the fixture reports.
    EXPECT_EQ(takeStack(h, stack), std::vector<Id>{b.datum});
    std::string reference(80, ' ');
    std::int32_t length = 0;
    ASSERT_EQ(gt3xir(kModel, b.datum, length, {reference.data(), 80}, e), 0) << e;
    // The buffer is 80 characters wide, so only the first `length` of them are compared.
    EXPECT_EQ(reference.substr(0, static_cast<std::size_t>(length)), "A|B-C");
    // The face's foot and normal under the frame, and its sense in its skin.
    Id surface = b.designated;  // what sksbpl takes: a solid's face through its working copy
    if (c.type == model::type::kSolidFace) {
      std::int32_t orientation = 0, work = 0;
      ASSERT_EQ(gcwksc(kModel, b.designated, 2, surface, orientation, work, e), 0) << e;
      EXPECT_EQ(orientation, 1) << "the top face is held as it lies";
    }
    if (c.type == model::type::kFace || c.type == model::type::kSolidFace) {
      // The test point stands two normals above the expected foot. Projecting it back must give
      // that foot and that normal, which checks both values of the fixture against the real
      // surface.
      const Id above = h.geometry()
                           .addPoint(hm,
                                     {b.foot[0] + 2 * b.normal[0], b.foot[1] + 2 * b.normal[1],
                                      b.foot[2] + 2 * b.normal[2]},
                                     false)
                           .value;
      Id foot = 0;
      std::array<double, 8> r{};
      ASSERT_EQ(sksbpl(surface, above, foot, r.data(), e), 0) << e;
      EXPECT_TRUE(
          near(access::pointIn(&hm, foot, e).value(), {b.foot[0], b.foot[1], b.foot[2]}, 1e-7));
      EXPECT_TRUE(near({r[0], r[1], r[2]}, {b.normal[0], b.normal[1], b.normal[2]}, 1e-7));
    }
    // The skin is looked at only for the planar and the reversed face; the other rows carry 0.
    if (c.sense != 0) {
      Id skin = 0;
      ASSERT_EQ(t3grskf(kModel, b.designated, skin, e), 0);
      ASSERT_NE(skin, 0);
      const std::vector<model::SkinFace> faces = hm.skinFaces(skin);
      ASSERT_FALSE(faces.empty());
      // Without this flag a skin that does not hold the face would pass, because the comparison of
      // the sense would never run.
      bool found = false;
      for (const model::SkinFace& sf : faces)
        if (sf.face == b.designated) {
          found = true;
          EXPECT_EQ(sf.sense, c.sense);
        }
      EXPECT_TRUE(found);
    }
    if (c.on == fx::BoxSupport::Reference) {
      // The designated element is the reference itself; what it stands for is the copy of the top
      // face.
      EXPECT_EQ(hm.referenceTarget(b.designated), b.faces.topCopy);
    }
  }
}

// Follows the frame of the view by the way the builder takes, from the element to its plane and on
// to the shared data area, and then proves by a new text that the view is the current one.
TEST_F(BoxedFrames, TheDraftingViewFrameStandsInACurrentViewWhoseFrameIsInData) {
  const fx::ViewBoxedFrame v = fx::addViewBoxedFrame(host);
  std::int32_t type = 0, subtype = 0, presentation = 0, kind = 0, w5 = 0, w6 = 0, w7 = 0;
  ASSERT_EQ(gyratp(mh, v.frame, type, subtype, presentation, kind, w5, w6, w7, err), 0);
  EXPECT_EQ((std::array<std::int32_t, 3>{type, subtype, kind}),
            (std::array<std::int32_t, 3>{98, 1, 14}));
  EXPECT_EQ(model::annotationOf(m, v.frame)->view, v.viewNumber);
  EXPECT_EQ(fx::cellOf(m, v.frame, {1, 0, 1, 1})->text, fx::kBoxedFrameText);
  // Through the host's areas, as the builder reads the frame.
  std::int32_t handle = 0, plane = 0, word = 0, byte = 0;
  // The steps depend on each other: the handle of the frame gives its plane, and the plane gives
  // the word at which its nine values begin.
  ASSERT_EQ(giucnz(v.frame, handle, err), 0);
  lecnpl(handle, plane);
  ASSERT_EQ(adrplf(plane, word, byte), 0);
  std::int32_t base = 0;
  // The base sits at a byte offset in the area, so it is copied out bytewise and not read through
  // a cast pointer.
  std::memcpy(&base, host.areas().decale + CommonAreas::kDataBaseByte, sizeof base);
  Frame9 inData{};
  // Words are counted from 1 and hold 8 bytes: with a base of 100 and word 1 the copy starts at
  // byte 800.
  std::memcpy(inData.data(), host.areas().data + static_cast<std::size_t>(base + word - 1) * 8,
              sizeof inData);
  // Read by coordinate this is the origin (0, 15, 0) with the axes (1, 0, 0) and (0, 0, 1), the
  // plane y = 15.
  EXPECT_EQ(inData, (Frame9{0, 1, 0, 15, 0, 0, 0, 0, 1}));
  // The view is current: a text made now stands there.
  std::int32_t text = 0;
  const std::array<std::int32_t, 3> block{4, 3, 1};
  const std::array<std::int32_t, 2> flags{1, 1};
  const std::array<double, 2> at{};
  // `text` goes in as 0, so gycttc makes a new text; it would refuse with kNoCurrentView if the
  // fixture had left no view current.
  ASSERT_EQ(gycttc(mh, 1, block.data(), 0, 0.0, flags.data(), at.data(), 0.0, 0, 1, "X", text, err),
            0)
      << err;
  EXPECT_EQ(model::annotationOf(m, text)->view, v.viewNumber);
  const std::int32_t number = m.find(v.base.tolerance)->application()->number;
  // The frame in the view is linked to the same owner as the frame in space, by the link class of
  // the same tolerance.
  EXPECT_EQ(targetsOf(m, v.frame, gdt::rel::draftingToOwner(number)),
            std::vector<Id>{v.base.owner});
  EXPECT_EQ(v.shown, v.base.frame);
}

}  // namespace
}  // namespace minihost
