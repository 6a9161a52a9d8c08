// Calls the host's services of the axis system, the label cell of annotations, base surfaces,
// skins and integers read from text directly, with the fixtures that set what they give.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;
namespace fx = minihost::testing;

constexpr std::int32_t kRead[4] = {1, 0, 2, 1};
constexpr std::int32_t kWrite[4] = {0, 0, 2, 1};
constexpr std::int32_t kEmptyLine[4] = {1, 0, 1, 1};

class AxisAndText : public ::testing::Test, public HoledBoxFixture {
 protected:
  // Made afresh for each test and without any cell. Until fx::setAnnotationText gives it a label,
  // gyraxa and gymaxc answer kNoCell for such an annotation.
  Id annotation = m.create(model::type::kAnnotation, 1);

  // gyraxa's text and length at `at`, the call's status in `status`.
  std::string read(Id a, const std::int32_t* at, int& status) {
    // gyraxa refuses room for fewer than 132 characters, so the buffer has exactly that size. It
    // is not initialised, and nothing may look at it before the status is known to be 0.
    char text[132];
    std::int32_t length = -1;
    status = gyraxa(mh, a, at, length, gdt::Text(text, 132), err);
    // Leaves before the buffer and the length are used: a length still at -1 would make the check
    // below read 133 characters from before the buffer. The marker also keeps a refusal apart from
    // an empty label, which reads as "".
    if (status != 0) return "<failed>";
    // The rest of the buffer must be blanks: for "A7" the length is 2 and the other 130 characters
    // are compared.
    EXPECT_EQ(std::string(text + length, 132 - length), std::string(132 - length, ' '));
    return std::string(text, static_cast<std::size_t>(length));
  }
};

TEST(AxisAndTextRegistry, TheServicesAreLive) {
  for (const char* name : {"girenv", "gicaxm", "gyraxa", "gymaxc", "girbas", "gsfisk", "crcent"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- girenv, gicaxm ------------------------------------------------------------------------------

TEST_F(AxisAndText, TheLocalAxesReadActiveUntilSwitchedToTheModelAxes) {
  // The start values differ from the answers expected first, 1 and 0, so a call that wrote nothing
  // would fail here.
  std::int32_t environment = 0, local = -1;
  ASSERT_EQ(girenv(mh, environment, local, err), 0);
  EXPECT_EQ(environment, 1);
  EXPECT_EQ(local, 0) << "no local axis system";
  ASSERT_TRUE(fx::setLocalAxes(m, true));
  ASSERT_EQ(girenv(mh, environment, local, err), 0);
  EXPECT_EQ(local, 1);
  // Mode 0 goes to the model axes and mode 1 back to the local ones. The local system itself stays
  // defined meanwhile, which is why girenv gives 1 again after the second switch without another
  // setLocalAxes.
  ASSERT_EQ(gicaxm(mh, 0, err), 0);
  EXPECT_TRUE(m.axes.onModelAxes);
  ASSERT_EQ(girenv(mh, environment, local, err), 0);
  EXPECT_EQ(local, 0) << "on the model axes";
  ASSERT_EQ(gicaxm(mh, 1, err), 0);
  EXPECT_FALSE(m.axes.onModelAxes);
  ASSERT_EQ(girenv(mh, environment, local, err), 0);
  EXPECT_EQ(local, 1);
}

TEST_F(AxisAndText, TheAxisSwitchIsModelStateARefusedModeKeepsIt) {
  ASSERT_TRUE(fx::setLocalAxes(m, true));
  // Taken with the local system defined and active, so it is the state that the switch back with
  // mode 1 has to restore exactly.
  const fx::ModelSnapshot before = fx::snapshot(m);
  ASSERT_EQ(gicaxm(mh, 0, err), 0);
  EXPECT_NE(fx::firstDifference(before, fx::snapshot(m)), "") << "a sweep sees a switch left";
  // The two values just outside the valid 0 and 1. They are tried while the model axes are on, so
  // a mode 2 handled like 1 would show as a switch back.
  for (std::int32_t mode : {-1, 2}) {
    err = 0;
    EXPECT_EQ(gicaxm(mh, mode, err), 1);
    EXPECT_EQ(err, code::kBadArgument);
    EXPECT_TRUE(m.axes.onModelAxes) << mode;
  }
  ASSERT_EQ(gicaxm(mh, 1, err), 0);
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
  std::int32_t environment = 0, local = 0;
  EXPECT_EQ(girenv(kNoModel, environment, local, err), 1);
  EXPECT_EQ(err, code::kBadModel);
  EXPECT_EQ(gicaxm(kNoModel, 0, err), 1);
}

TEST_F(AxisAndText, WithoutALocalSystemTheSwitchChangesNothing) {
  const fx::ModelSnapshot before = fx::snapshot(m);
  // Both modes succeed here, so a caller may switch there and back without first asking whether a
  // local system exists.
  for (std::int32_t mode : {0, 1}) {
    ASSERT_EQ(gicaxm(mh, mode, err), 0);
    EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "") << mode;
  }
  EXPECT_EQ(gicaxm(mh, 2, err), 1) << "a bad mode is still refused";
  EXPECT_EQ(err, code::kBadArgument);
}

// --- gyraxa, gymaxc on the label cell ------------------------------------------------------------

TEST_F(AxisAndText, ALabelWrittenIsReadBackBlankPaddedAtEitherSlotWord) {
  int status = 0;
  // The fixture makes the cell that the later writes need: gymaxc only replaces the text of a cell
  // that exists.
  ASSERT_TRUE(fx::setAnnotationText(m, annotation, "A7"));
  EXPECT_EQ(read(annotation, kRead, status), "A7");
  EXPECT_EQ(read(annotation, kWrite, status), "A7") << "slot word 0 addresses slot 1";
  EXPECT_EQ(status, 0);
  // gymaxc stores exactly `length` characters, whatever the text holds beyond.
  ASSERT_EQ(gymaxc(mh, annotation, kWrite, -1, 0, 3, gdt::TextIn("A12XYZ", 6), err), 0);
  EXPECT_EQ(fx::annotationText(m, annotation), "A12");
  EXPECT_EQ(read(annotation, kRead, status), "A12");
  ASSERT_EQ(gymaxc(mh, annotation, kRead, -1, 0, 2, gdt::TextIn("B3", 2), err), 0)
      << "slot word 1 writes the same cell";
  EXPECT_EQ(read(annotation, kWrite, status), "B3");
  // The longest label a cell takes. It fills the buffer of the reader completely, leaving 132 -
  // 132 = 0 blanks to check.
  const std::string full(132, 'B');
  ASSERT_EQ(gymaxc(mh, annotation, kWrite, -1, 0, 132, gdt::TextIn(full.data(), 132), err), 0);
  EXPECT_EQ(read(annotation, kRead, status), full);
  ASSERT_EQ(gymaxc(mh, annotation, kWrite, -1, 0, 0, gdt::TextIn("A", 1), err), 0);
  EXPECT_EQ(read(annotation, kRead, status), "");
  EXPECT_EQ(status, 0) << "an empty label is a cell still";
}

TEST_F(AxisAndText, TheLabelIsCellTwoOfTheTextBlockAfterAnEmptyLineOne) {
  ASSERT_TRUE(fx::setAnnotationText(m, annotation, "AB1"));
  EXPECT_EQ(fx::piecesPerLine(m, annotation, 1, 0), (std::vector<std::int32_t>{1, 1}));
  std::int32_t lines = 0;
  ASSERT_EQ(gynaxi(mh, annotation, 0, 0, lines, err), 0);
  EXPECT_EQ(lines, 2);
  int status = 1;
  EXPECT_EQ(read(annotation, kEmptyLine, status), "") << "line 1, an empty cell";
  EXPECT_EQ(status, 0);
  // A text of no lines keeps its empty line 1.
  const Id emptyText = m.create(model::type::kAnnotation, 1);
  ASSERT_TRUE(fx::setCells(m, emptyText, 1, 0, {{}}));
  ASSERT_TRUE(fx::setAnnotationText(m, emptyText, "B"));
  EXPECT_EQ(fx::piecesPerLine(m, emptyText, 1, 0), (std::vector<std::int32_t>{0, 1}));
  // A text placed first keeps its line 1; the label replaces the text of line 2's first piece.
  const Id placed = m.create(model::type::kAnnotation, 1);
  ASSERT_TRUE(fx::place(m, placed, fx::textBlock(0, {0, 0}, {"SIZE", "OLD", "C"}, 2.0)));
  ASSERT_TRUE(fx::setAnnotationText(m, placed, "A1_3"));
  const std::vector<fx::CellView> cells = fx::cellsOf(m, placed);
  // Must stop the test on failure, since the cells are indexed up to 2 below.
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].text, "SIZE");
  EXPECT_EQ(cells[1].text, "A1_3");
  EXPECT_EQ(cells[1].height, 2.0) << "the cell keeps its height";
  EXPECT_EQ(cells[2].text, "C");
}

TEST_F(AxisAndText, LabelCallsRefuseMissingCellsElementsAndLengths) {
  ASSERT_TRUE(fx::setAnnotationText(m, annotation, "AB1"));
  const Id point = element();
  const Id unlabelled = m.create(model::type::kAnnotation, 1);
  // Taken after the last element is made, so any difference at the end comes from a refused call.
  const fx::ModelSnapshot before = fx::snapshot(m);
  const std::int32_t secondPiece[4] = {1, 0, 2, 2}, thirdLine[4] = {1, 0, 3, 1},
                     secondOfLine1[4] = {1, 0, 1, 2}, slot3[4] = {3, 0, 2, 1};
  char text[132];
  std::int32_t length = 0;
  const std::string many(140, 'C');
  // The arguments are captured by value because the returned call runs after this helper has
  // ended. The buffer, the length and the error are captured by reference and belong to the test,
  // which outlives the calls.
  const auto readAt = [&](Id a, const std::int32_t* at, std::int32_t room = 132) {
    return [&, a, at, room] { return gyraxa(mh, a, at, length, gdt::Text(text, room), err); };
  };
  const auto writeAt = [&](Id a, const std::int32_t* at, std::int32_t n, gdt::TextIn t) {
    return [&, a, at, n, t] { return gymaxc(mh, a, at, -1, 0, n, t, err); };
  };
  struct Case {
    const char* what;
    std::function<int()> call;
    std::int32_t code;
  };
  // The two length cases separate two limits. 133 of 140 characters stays within the text given
  // but exceeds the cell's 132, while 3 of "A2" fits the cell but exceeds the 2 characters given.
  const Case cases[] = {
      {"read a second piece", readAt(annotation, secondPiece), code::kNoCell},
      {"read a third line", readAt(annotation, thirdLine), code::kNoCell},
      {"read a second piece of line 1", readAt(annotation, secondOfLine1), code::kNoCell},
      {"read an annotation without a label", readAt(unlabelled, kRead), code::kNoCell},
      {"read slot 3", readAt(annotation, slot3), code::kBadArgument},
      {"read no address", readAt(annotation, nullptr), code::kBadArgument},
      {"read into fewer than 132", readAt(annotation, kRead, 80), code::kBadArgument},
      {"read a point", readAt(point, kRead), code::kNotAnAnnotation},
      {"read element 0", readAt(0, kRead), code::kNoElement},
      {"read in no model",
       [&] { return gyraxa(kNoModel, annotation, kRead, length, gdt::Text(text, 132), err); },
       code::kBadModel},
      {"write a second piece", writeAt(annotation, secondPiece, 2, gdt::TextIn("A2", 2)),
       code::kNoCell},
      {"write an annotation without a label", writeAt(unlabelled, kWrite, 2, gdt::TextIn("A2", 2)),
       code::kNoCell},
      {"write a point", writeAt(point, kWrite, 2, gdt::TextIn("A2", 2)), code::kNotAnAnnotation},
      {"write a length below 0", writeAt(annotation, kWrite, -1, gdt::TextIn("A2", 2)),
       code::kBadArgument},
      {"write 133 characters", writeAt(annotation, kWrite, 133, gdt::TextIn(many.data(), 140)),
       code::kBadArgument},
      {"write beyond the text", writeAt(annotation, kWrite, 3, gdt::TextIn("A2", 2)),
       code::kBadArgument},
  };
  for (const Case& c : cases) {
    // Cleared so that the code compared below comes from this call and not from the case before.
    err = 0;
    EXPECT_EQ(c.call(), 1) << c.what;
    EXPECT_EQ(err, c.code) << c.what;
  }
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "") << "a refused write writes nothing";
  EXPECT_FALSE(fx::setAnnotationText(m, point, "A1")) << "not an annotation";
  EXPECT_FALSE(fx::setAnnotationText(m, annotation, many)) << "longer than 132";
  EXPECT_EQ(fx::annotationText(m, annotation), "AB1");
}

TEST_F(AxisAndText, ALabelIsModelDataAndGoesWithItsAnnotation) {
  ASSERT_TRUE(fx::setAnnotationText(m, annotation, "A"));
  const fx::ModelSnapshot before = fx::snapshot(m);
  ASSERT_EQ(gymaxc(mh, annotation, kWrite, -1, 0, 2, gdt::TextIn("A1", 2), err), 0);
  EXPECT_NE(fx::firstDifference(before, fx::snapshot(m)).find("annotation cells"),
            std::string::npos);
  ASSERT_TRUE(m.erase(annotation));
  int status = 0;
  read(annotation, kRead, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, code::kNoElement);
  // The fixture gives "" for an erased annotation as well as for an empty label, so the error code
  // of gyraxa is what tells the two apart.
  EXPECT_EQ(fx::annotationText(m, annotation), "");
}

// --- girbas, gsfisk ------------------------------------------------------------------------------

TEST_F(AxisAndText, AFaceGivesItsBaseSurfaceOrNone) {
  std::int32_t base = -1, word = -1;
  ASSERT_EQ(girbas(mh, top, base, word, err), 0);
  EXPECT_EQ(base, 0) << "no base surface made";
  EXPECT_EQ(word, 0);
  const Id surface = fx::addBaseSurface(m, top);
  ASSERT_NE(surface, 0);
  EXPECT_EQ(m.find(surface)->type, model::type::kSurface);
  EXPECT_EQ(fx::addBaseSurface(m, top), surface) << "the same one on every call";
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(girbas(mh, top, base, word, err), 0);
    EXPECT_EQ(base, surface);
  }
  // A face without a base surface is a valid question: the call succeeds and gives 0. Only an
  // element that is no face, or is not there, is refused.
  const Id plainFace = element(model::type::kFace);
  ASSERT_EQ(girbas(mh, plainFace, base, word, err), 0);
  EXPECT_EQ(base, 0);
  EXPECT_EQ(girbas(mh, element(), base, word, err), 1);
  EXPECT_EQ(err, code::kBadArgument) << "a point is no face";
  EXPECT_EQ(girbas(mh, erasedElement(), base, word, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(fx::addBaseSurface(m, element()), 0);
}

TEST_F(AxisAndText, ASkinSplitsIntoItsFacesTheirSensesAndAnEmptyStack) {
  // Recorded before any stack is made. Comparing with it later shows that every stack gsfisk
  // handed out was taken again.
  const auto ledger = host.ledger();
  ASSERT_GE(solid.faces.size(), 3u);
  // Deliberately not in the solid's own order, so the comparison below also proves that the skin
  // keeps the order it was given.
  const std::vector<Id> faces{solid.faces[2], solid.faces[0], cylinder};
  const Id skin = fx::addSkin(m, faces);
  ASSERT_NE(skin, 0);
  EXPECT_EQ(m.find(skin)->type, model::type::kSkin);
  std::int32_t s1 = 0, s2 = 0, s3 = 0;
  ASSERT_EQ(gsfisk(mh, skin, s1, s2, s3, err), 0);
  EXPECT_EQ(take(s1), faces);
  EXPECT_EQ(take(s2), (std::vector<Id>{1, 1, 1}));
  ASSERT_NE(s3, 0) << "the third stack is made, empty";
  EXPECT_EQ(take(s3), std::vector<Id>{});
  // A reversed face as the model keeps it.
  ASSERT_TRUE(m.setSkinFaces(skin, {{faces[0], 1}, {faces[1], -1}}));
  ASSERT_EQ(gsfisk(mh, skin, s1, s2, s3, err), 0);
  EXPECT_EQ(take(s1), (std::vector<Id>{faces[0], faces[1]}));
  EXPECT_EQ(take(s2), (std::vector<Id>{1, -1}));
  // The content does not matter here, but this call made a third stack too, and it has to be taken
  // before the ledger is compared.
  take(s3);
  EXPECT_EQ(host.ledger(), ledger);
  // Refused: a face is no skin, nor is element 0; nothing is made.
  for (Id e : {top, Id{0}}) {
    // With 7 in each, a refusal that left the outputs untouched would sum to 21 instead of 0.
    s1 = s2 = s3 = 7;
    EXPECT_EQ(gsfisk(mh, e, s1, s2, s3, err), 1) << e;
    EXPECT_EQ(err, e == 0 ? code::kNoElement : code::kBadArgument);
    EXPECT_EQ(s1 + s2 + s3, 0);
  }
  EXPECT_EQ(host.ledger(), ledger);
  // One erased face is enough to refuse the whole list, although the other is live.
  EXPECT_EQ(fx::addSkin(m, {top, erasedElement()}), 0);
}

// --- crcent --------------------------------------------------------------------------------------

TEST(Crcent, TheFirstNCharactersAsAnInteger) {
  Host host;
  struct Case {
    std::string_view text;
    std::int32_t n;
    std::int32_t value;  // when it reads
    std::int32_t code;   // 0: reads
  };
  // The numbers at the ends of the 32-bit range must read, and 2147483648, one above, is refused
  // instead of wrapping. The lowest is written as -2147483647 - 1 because the literal 2147483648
  // does not fit a 32-bit int before the minus applies.
  const Case cases[] = {
      {"7", 1, 7, 0},
      {"12", 2, 12, 0},
      {"100", 3, 100, 0},
      {"12AB", 2, 12, 0},    // only the first n
      {"  42  ", 6, 42, 0},  // blanks before and after
      {"-5", 2, -5, 0},
      {"+8", 2, 8, 0},
      {"2147483647", 10, 2147483647, 0},
      {"-2147483648", 11, -2147483647 - 1, 0},
      {"2147483648", 10, 0, code::kNotANumber},
      {"**", 2, 0, code::kNotANumber},
      {"*", 1, 0, code::kNotANumber},
      {"1_3", 3, 0, code::kNotANumber},
      {"1 3", 3, 0, code::kNotANumber},
      {"   ", 3, 0, code::kNotANumber},
      {"-", 1, 0, code::kNotANumber},
      {"1.5", 3, 0, code::kNotANumber},
      {"12", 0, 0, code::kBadArgument},
      {"12", 3, 0, code::kBadArgument},  // beyond the text
      {"12", -1, 0, code::kBadArgument},
  };
  for (const Case& c : cases) {
    // 99 is no expected result, so the refused cases also show that the value is set to 0 and not
    // left as it was.
    std::int32_t value = 99, err = 0;
    // The whole text is passed with its own size, apart from the count n: "12AB" has size 4 and n
    // 2, so it reads 12, while "12" with n 3 is refused.
    const int status = crcent(gdt::TextIn(c.text.data(), static_cast<std::int32_t>(c.text.size())),
                              c.n, value, err);
    EXPECT_EQ(status, c.code == 0 ? 0 : 1) << c.text << " " << c.n;
    EXPECT_EQ(err, c.code) << c.text << " " << c.n;
    EXPECT_EQ(value, c.value) << c.text << " " << c.n;
  }
}

}  // namespace
}  // namespace minihost::svc
