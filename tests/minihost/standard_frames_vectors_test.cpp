// The host's drafting standard (gylin2, gyrcpn), view frames (gytudb) and vectors (ynqpcm,
// ynvuvv), with the model state and fixtures behind them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "gdt/calling.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"
#include "service_fixtures.hpp"

namespace minihost {
namespace {

using model::Id;
using namespace svc;
namespace fx = testing;

// --- The drafting standard ---------------------------------------------------------------------

class DraftingStandard : public ::testing::Test, public HostFixture {
 protected:
  // Passed to each gyrcpn call. The test checks that it is still 5 after a successful read.
  std::int32_t context = 5;

  // The standard as gyrcpn gives it, with what lies past the 16 characters it may write.
  std::string read(std::string* past = nullptr) {
    // 24 characters for an answer of 16. The last eight keep their # signs unless the service
    // writes too far.
    std::array<char, 24> buffer;
    buffer.fill('#');
    const gdt::FixedText<6> name("UNMSTD");
    // Type 18 with count 1 is the combination the service accepts for this name. A refusal is
    // reported here, and the text returned is then just the # filling.
    EXPECT_EQ(gyrcpn(kModel, name.in(), 18, 1, buffer.data(), context, err), 0) << err;
    if (past) *past = std::string(buffer.data() + 16, 8);
    return std::string(buffer.data(), 16);
  }
  // The name goes in as a field of 16 characters padded with blanks, so an empty string arrives as
  // 16 blanks.
  int select(std::string_view standard) {
    gdt::FixedText<16> name(standard);
    return gylin2(kModel, name.in(), err);
  }
};

TEST_F(DraftingStandard, IsIsoBlankPaddedUntilAFixtureOrGylin2SwitchesIt) {
  std::string past;
  EXPECT_EQ(read(&past), "ISO             ");
  EXPECT_EQ(past, "########");
  EXPECT_EQ(context, 5);
  // The trailing blanks given here do not matter: the answer is padded to 16 characters either
  // way, ANSI and twelve blanks.
  m.setDraftingStandard("ANSI  ");
  EXPECT_EQ(read(), "ANSI            ");
  EXPECT_EQ(select(""), 0);  // blanks keep the current one
  EXPECT_EQ(read(), "ANSI            ");
  EXPECT_EQ(select("ASME"), 0);
  EXPECT_EQ(read(), "ASME            ");
  // The model keeps the name without the padding that gylin2 received.
  EXPECT_EQ(m.draftingStandard(), "ASME");
}

TEST_F(DraftingStandard, AParameterItDoesNotKeepIsRefusedWithNothingWritten) {
  struct Case {
    const char* what;
    std::string_view name;
    std::int32_t type, count;
  };
  // Each case differs from the accepted call, UNMSTD with type 18 and count 1, in one point only,
  // so the refusal can be put down to that point.
  const Case cases[] = {
      {"another name", "UNMST2", 18, 1}, {"a name it begins", "UNMSTDX", 18, 1},
      {"integers", "UNMSTD", 4, 1},      {"doubles", "UNMSTD", 8, 1},
      {"two values", "UNMSTD", 18, 2},   {"no value", "UNMSTD", 18, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Large enough for two values of 16 characters, so even the case that asks for two could not
    // write past it.
    std::array<char, 40> buffer;
    buffer.fill('#');
    // Built with the length of the text itself, not as a six-character field. UNMSTDX therefore
    // arrives with all seven characters and is not mistaken for the name it begins with.
    const gdt::TextIn name{c.name.data(), static_cast<std::int32_t>(c.name.size())};
    EXPECT_EQ(gyrcpn(kModel, name, c.type, c.count, buffer.data(), context, err), 1);
    EXPECT_EQ(err, code::kBadArgument);
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), std::string(40, '#'));
  }
  const gdt::FixedText<6> name("UNMSTD");
  EXPECT_EQ(gyrcpn(kModel, name.in(), 18, 1, nullptr, context, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  char buffer[16];
  EXPECT_EQ(gyrcpn(kModel + 1, name.in(), 18, 1, buffer, context, err), 1);
  EXPECT_EQ(err, code::kBadModel);
}

TEST_F(DraftingStandard, Gylin2RefusesANameLongerThanAStandardAndAModelItDoesNotKnow) {
  // One character more than the 16 a standard may have. The refused name must leave the current
  // standard as it was.
  const std::string longName(17, 'A');
  EXPECT_EQ(gylin2(kModel, {longName.data(), 17}, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(m.draftingStandard(), "ISO");
  // Blanks are accepted for a known model, so the error below can only come from the model number.
  const gdt::FixedText<16> blank("");
  EXPECT_EQ(gylin2(kModel + 1, blank.in(), err), 1);
  EXPECT_EQ(err, code::kBadModel);
}

// --- View frames -------------------------------------------------------------------------------

class ViewFrames : public ::testing::Test, public HostFixture {
 protected:
  Id annotation = m.create(model::type::kAnnotation, 1);
  Id other = fx::addOtherAnnotation(m);
  Id point = m.create(model::type::kPoint, 1);

  // The words start at 7 and ask() fills the frame with -9, so what the service wrote can be told
  // from what it left alone.
  struct Answer {
    int status = -1;
    std::int32_t word1 = 7, word2 = 7;
    gdt::ViewAxisFrame frame;
    std::int32_t err = 0;
  };
  Answer ask(Id e, std::int32_t mode = 1) {
    Answer r;
    r.frame.values.fill(-9);
    r.status = gytudb(kModel, e, mode, r.word1, r.word2, r.frame.data(), r.err);
    return r;
  }
};

TEST_F(ViewFrames, AnAnnotationHasThePlainFrameUnlessAFixtureSetOne) {
  // The nine values run coordinate by coordinate: x of the origin, U and V, then y, then z. This
  // one is the origin (0, 0, 0) with U = (1, 0, 0) and V = (0, 1, 0).
  constexpr std::array<double, 9> kPlain{0, 1, 0, 0, 0, 1, 0, 0, 0};
  for (Id e : {annotation, other}) {
    const Answer r = ask(e);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.frame.values, kPlain);
    EXPECT_EQ(r.word1, 0);
    EXPECT_EQ(r.word2, 0);
  }
  // A view on y and z at (5, 6, 7): U = y, V = z.
  const std::array<double, 9> side{5, 0, 0, 6, 1, 0, 7, 0, 1};
  ASSERT_TRUE(m.setViewFrame(annotation, side));
  // A point has no view by itself, as the next test shows, but a frame set on it is enough to make
  // it answer.
  ASSERT_TRUE(m.setViewFrame(point, side));
  for (Id e : {annotation, point}) {
    const Answer r = ask(e);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.frame.values, side);
    // Reads the same layout through the accessors: origin(0) is entry 0, firstAxis(1) entry 4 and
    // secondAxis(2) entry 8.
    EXPECT_EQ(r.frame.origin(0), 5);
    EXPECT_EQ(r.frame.firstAxis(1), 1);
    EXPECT_EQ(r.frame.secondAxis(2), 1);
  }
  // The frame goes with the erased element, and an erased id cannot be given another.
  m.erase(annotation);
  EXPECT_EQ(m.viewFrameOverride(annotation), nullptr);
  EXPECT_FALSE(m.setViewFrame(annotation, side));
}

TEST_F(ViewFrames, WhatCarriesNoViewFailsWithAHostCodeAndWritesNoFrame) {
  const Id erased = m.create(model::type::kAnnotation, 1);
  m.erase(erased);
  struct Case {
    const char* what;
    Id element;
    std::int32_t mode;
    std::int32_t code;
  };
  const Case cases[] = {
      {"an element of no view", point, 1, code::kBadArgument},
      {"mode 2", annotation, 2, code::kBadArgument},
      {"element 0", 0, 1, code::kNoElement},
      {"an erased annotation", erased, 1, code::kNoElement},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Answer r = ask(c.element, c.mode);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.code);
    // The first and the last entry still hold the filling, so a refused call has not started to
    // write the frame.
    EXPECT_EQ(r.frame.values[0], -9);
    EXPECT_EQ(r.frame.values[8], -9);
  }
  std::int32_t w1 = 0, w2 = 0;
  EXPECT_EQ(gytudb(kModel, annotation, 1, w1, w2, nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

// --- Vectors -----------------------------------------------------------------------------------

TEST(Vectors, TheSplitTakesTheFrameCoordinateByCoordinate) {
  // O = (1, 2, 3), U = (0, 1, 0), V = (0, 0, 1).
  const double frame[9] = {1, 0, 0, 2, 1, 0, 3, 0, 1};
  double origin[3] = {}, axes[6] = {};
  std::int32_t err = 0;
  EXPECT_EQ(ynqpcm(frame, origin, axes, err), 0);
  EXPECT_EQ((std::array<double, 3>{origin[0], origin[1], origin[2]}),
            (std::array<double, 3>{1, 2, 3}));
  EXPECT_EQ((std::array<double, 6>{axes[0], axes[1], axes[2], axes[3], axes[4], axes[5]}),
            (std::array<double, 6>{0, 1, 0, 0, 0, 1}));
}

TEST(Vectors, AxesNotOfUnitLengthGive4722WithTheOutputsWritten) {
  struct Case {
    const char* what;
    double u, v;  // lengths of U (along x) and V (along y)
    int status;
  };
  // The length may be off by a rounding error such as 1e-12. Twice or half the length, or a zero
  // axis, gives the error.
  const Case cases[] = {
      {"both unit", 1.0, 1.0, 0}, {"U within the tolerance", 1.0 + 1e-12, 1.0, 0},
      {"U long", 2.0, 1.0, 1},    {"V short", 1.0, 0.5, 1},
      {"V zero", 1.0, 0.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The origin is (4, 5, 6), U is (u, 0, 0) and V is (0, v, 0). After the split, u is at axes[0]
    // and v at axes[4].
    const double frame[9] = {4, c.u, 0, 5, 0, c.v, 6, 0, 0};
    double origin[3] = {}, axes[6] = {};
    std::int32_t err = 0;
    EXPECT_EQ(ynqpcm(frame, origin, axes, err), c.status);
    EXPECT_EQ(err, c.status ? code::kAxesNotUnit : 0);
    // Checked for the failing cases too: the error reports the lengths, but the split is complete
    // and the axes are passed on as they came, not scaled.
    EXPECT_EQ(origin[2], 6);
    EXPECT_EQ(axes[0], c.u);
    EXPECT_EQ(axes[4], c.v);
  }
}

TEST(Vectors, TheUnitVectorAndItsLengthAlsoInPlace) {
  // The length is the root of 9 + 16, which is 5, so the unit vector is (0.6, 0, 0.8).
  double v[3] = {3, 0, 4}, unit[3] = {};
  double length = 0;
  std::int32_t err = 0;
  EXPECT_EQ(ynvuvv(3, v, unit, length, err), 0);
  EXPECT_DOUBLE_EQ(length, 5);
  EXPECT_DOUBLE_EQ(unit[0], 0.6);
  EXPECT_DOUBLE_EQ(unit[2], 0.8);
  // Input and output are the same array here. The length must still come from the old values, 5
  // and not 1.
  EXPECT_EQ(ynvuvv(3, v, v, length, err), 0);
  EXPECT_DOUBLE_EQ(v[0], 0.6);
  EXPECT_DOUBLE_EQ(v[2], 0.8);
  EXPECT_DOUBLE_EQ(length, 5);
}

TEST(Vectors, AZeroVectorOrADimensionOutOfRangeFails) {
  // The nines show that the result is really set to zero, not left alone, when there is no
  // direction to give.
  double zero[3] = {0, 0, 0}, unit[3] = {9, 9, 9};
  double length = -1;
  std::int32_t err = 0;
  EXPECT_EQ(ynvuvv(3, zero, unit, length, err), 1);
  EXPECT_EQ(err, code::kZeroVector);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(unit[0], 0);
  // Dimensions 0, -1 and 4 are refused. The arrays here hold three values, so 4 must be turned
  // down before anything is read or written.
  for (std::int32_t n : {0, -1, 4}) {
    EXPECT_EQ(ynvuvv(n, zero, unit, length, err), 1);
    EXPECT_EQ(err, code::kBadArgument);
  }
  double origin[3], axes[6];
  EXPECT_EQ(ynqpcm(nullptr, origin, axes, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

}  // namespace
}  // namespace minihost
