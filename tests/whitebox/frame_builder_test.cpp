// The boxed frame annotation builder (t3gmgdb) through its white-box entry: the symbol and the
// blanks written into the frame, the value and compartment texts, the pad and the placement, the
// grouping and flags, the drafting parameters of both brackets during and after the call, the
// frame box in 3D and in a drafting view, and its fault sweeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "drafting/drafting.hpp"
#include "gdt/drafting_parameters.hpp"
#include "gdt/relations.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "minihost/model/annotation_frames.hpp"
#include "minihost/model/drafting_objects.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/frame_box_fixtures.hpp"
#include "minihost/testing/frame_cell_fixtures.hpp"
#include "minihost/testing/note_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
namespace p = drafting::param;
using fx::BoxSupport;
using minihost::model::Id;
using minihost::model::Point2;
using minihost::testing::Call;

constexpr Model kModel = minihost::Host::kModel;
constexpr Code kInternal = 18100;
constexpr Code kNoAnchor = 18105;
constexpr Code kBadArgument = 18151;
constexpr std::int32_t kRecordNoGroup = 106;
constexpr std::int32_t kNextFrameLink = 37;

using Corners = std::array<Point2, 4>;  // c1 .. c4

double distance(const Point2& a, const Point2& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

void expectNear(const Point2& got, const Point2& want, const std::string& what) {
  EXPECT_NEAR(got[0], want[0], 1e-7) << what << ": u";
  EXPECT_NEAR(got[1], want[1], 1e-7) << what << ": v";
}
void expectNear(const Triple& got, const Triple& want, const std::string& what) {
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-7) << what << ": coordinate " << i + 1;
}

// What one call gave.
struct Built {
  int status = -1;
  std::int32_t err = -1, count = -1;
  std::array<Id, 5> elements{-1, -1, -1, -1, -1};
  std::size_t from = 0;  // the first call it logged
  Id last = 0;           // the model's last element before it

  [[nodiscard]] std::vector<Id> made() const {
    return count <= 0 ? std::vector<Id>{}
                      : std::vector<Id>(elements.begin(), elements.begin() + count);
  }
};

// The record and the words t3gmgdb is given beside the frame.
struct Input {
  fx::BoxedRecord record;
  std::array<Id, 2> designated{};
  Id secondFeature = 0;
};

// A boxed frame of the fixtures: in 3D over the hole part's faces, a line or a reference, or in
// a drafting view; the standard "ISO" current unless a test selects another.
class FrameBuilder : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }
  // A fresh host for the next case of a table.
  void fresh() {
    HostTest::TearDown();
    HostTest::SetUp();
  }

  void over(BoxSupport on, std::int32_t percent = fx::kPlainTextSize) {
    boxed = fx::addBoxedFrame(host(), on, percent);
    frame = boxed.frame;
    in = {boxed.record, {boxed.designated, 0}, boxed.second};
  }
  void inView(std::int32_t percent = fx::kPlainTextSize) {
    view = fx::addViewBoxedFrame(host(), percent);
    boxed = view.base;
    frame = view.frame;
    in = {boxed.record, {boxed.designated, view.shown}, boxed.second};
  }
  void select(std::string_view standard) { m().drafting().select(standard); }
  // The datum's reference text, in place of "A|B-C".
  void referTo(std::string_view text) {
    ASSERT_TRUE(fx::setReferenceText(m(), boxed.datum, text)) << text;
  }

  Built call() {
    Built r;
    r.from = log().calls().size();
    r.last = m().lastId();
    std::string texts;
    for (const std::string& s : in.record.texts) texts += (s + std::string(8, ' ')).substr(0, 8);
    const auto nInt = static_cast<std::int32_t>(in.record.ints.size());
    const auto nReal = static_cast<std::int32_t>(in.record.reals.size());
    const auto nStr = static_cast<std::int32_t>(in.record.texts.size());
    r.status =
        t3gmgdb(kModel, frame, in.designated.data(), boxed.owner, in.record.type, in.record.subtype,
                nInt, in.record.ints.data(), nReal, in.record.reals.data(), nStr,
                TextIn{texts.empty() ? nullptr : texts.data(), 8}, 0, 0, in.secondFeature, 0,
                r.count, r.elements.data(), r.err);
    return r;
  }
  // A call expected to succeed, leaving the ledger as it found it.
  Built built() {
    markLedger();
    const Built r = call();
    EXPECT_EQ(r.status, 0) << "code " << r.err;
    EXPECT_EQ(r.err, 0);
    expectBalanced("after the call");
    return r;
  }

  // The live elements made since `last`.
  std::vector<Id> madeSince(Id last) {
    std::vector<Id> out;
    for (Id e = last + 1; e <= m().lastId(); ++e)
      if (live(e)) out.push_back(e);
    return out;
  }
  const minihost::model::AnnotationState& state(Id e) {
    static const minihost::model::AnnotationState none;
    const minihost::model::AnnotationState* a = minihost::model::annotationFor(m(), e);
    return a ? *a : none;
  }
  Corners corners(Id e) { return minihost::model::extentBox(state(e)).corners; }
  std::string textOf(Id e, std::int32_t piece = 1) {
    const minihost::model::Cell* c = fx::cellOf(m(), e, {1, 0, 1, piece});
    return c ? c->text : "<none>";
  }
  double heightOf(Id e, std::int32_t piece = 1) {
    const minihost::model::Cell* c = fx::cellOf(m(), e, {1, 0, 1, piece});
    return c ? c->height : -1.0;
  }
  std::vector<std::string> textsOf(const Built& r) {
    std::vector<std::string> out;
    for (const Id e : r.made()) out.push_back(textOf(e));
    return out;
  }
  // The drafting standards' parameters as they stand.
  std::map<std::string, std::string> drafting() { return fx::snapshot(m()).drafting.items; }

  // The index of the k-th call of `service` logged since `from` (the log's size when none).
  std::size_t callAt(std::size_t from, std::string_view service, std::int32_t k = 1) {
    const std::vector<Call>& calls = log().calls();
    for (std::size_t i = from; i < calls.size(); ++i)
      if (calls[i].service == service && --k == 0) return i;
    return calls.size();
  }
  // The values of parameter `p` in force when call `at` was made: its last write since `from`,
  // else what it held before.
  std::vector<double> inForce(std::string_view name, std::size_t from, std::size_t at,
                              const std::vector<double>& before) {
    std::vector<double> v = before;
    const std::vector<Call>& calls = log().calls();
    for (std::size_t i = from; i < at && i < calls.size(); ++i) {
      const Call& c = calls[i];
      if (c.service != "gymcpn" || c.failed || c.text != name) continue;
      v.clear();
      for (const std::int64_t x : c.ints) v.push_back(static_cast<double>(x));
      for (const double x : c.reals) v.push_back(x);
    }
    return v;
  }
  template <class T, std::size_t N>
  std::vector<double> inForce(const drafting::Parameter<T, N>& q, std::size_t from, std::size_t at,
                              const std::vector<double>& before) {
    return inForce(q.name, from, at, before);
  }
  // The calls of `service` since `from` made by the routine itself, not within a framed routine
  // it calls.
  std::int32_t ownCalls(std::size_t from, std::string_view service) {
    std::int32_t n = 0;
    int depth = 0;
    for (std::size_t i = from; i < log().calls().size(); ++i) {
      const std::string& s = log().calls()[i].service;
      if (s == "giuope") ++depth;
      if (s == "giuclo") --depth;
      if (depth == 0 && s == service) ++n;
    }
    return n;
  }
  template <class T, std::size_t N>
  std::vector<double> valuesOf(const drafting::Parameter<T, N>& q) {
    const std::array<T, N> a = fx::parameter(m(), q);
    return {a.begin(), a.end()};
  }

  fx::BoxedFrame boxed;
  fx::ViewBoxedFrame view;
  Id frame = 0;
  Input in;
};

// ---- The frame's own cells and the outer bracket ------------------------------------------

// The symbol goes in as a new piece after piece 1 under "USCSUB" 2, that write only; with no
// third value (within t2) piece 1 becomes one blank under "UVISUA" 1; the pad follows as piece
// 3. "UNBWHO" 2 and "UNBSUB" 1 hold for the whole call, and every parameter is back after it.
TEST_F(FrameBuilder, TheSymbolAndTheBlankOfTheFrameUnderTheirParameters) {
  struct Case {
    const char* what;
    std::int32_t subtype;
    double third;
    std::string symbol, first;
  };
  const Case cases[] = {
      {"subtype 7, a third value", 7, 0.1, "k", "0,1 "},
      {"subtype 8, a third value", 8, 0.1, "d", "0,1 "},
      {"subtype 7, a third value of 0", 7, 0.0, "k", " "},
      {"subtype 7, a third value below t2", 7, 1e-9, "k", " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    over(BoxSupport::PlanarFace);
    in.record.subtype = c.subtype;
    in.record.reals[2] = c.third;
    const std::map<std::string, std::string> before = drafting();
    const std::vector<double> uscsub = valuesOf(p::kUscsub), uvisua = valuesOf(p::kUvisua);
    const std::vector<double> unbwho = valuesOf(p::kUnbwho), unbsub = valuesOf(p::kUnbsub);
    const Built r = built();
    EXPECT_EQ(textOf(frame, 1), c.first) << "piece 1";
    EXPECT_EQ(textOf(frame, 2), c.symbol) << "the symbol";
    EXPECT_EQ(textOf(frame, 3).find_first_not_of(' '), std::string::npos) << "the pad";
    EXPECT_EQ(drafting(), before) << "every parameter back";

    const std::vector<fx::CellWrite> writes = fx::cellWrites(log(), r.from);
    ASSERT_GE(writes.size(), 3u);
    std::size_t symbolAt = 0, blankAt = 0;
    std::int32_t seen = 0;
    for (std::size_t i = r.from; i < log().calls().size(); ++i) {
      if (log().calls()[i].service != "gymaxc") continue;
      const fx::CellWrite& w = writes[static_cast<std::size_t>(seen++)];
      const std::vector<double> sub = inForce(p::kUscsub, r.from, i, uscsub);
      const std::vector<double> vis = inForce(p::kUvisua, r.from, i, uvisua);
      EXPECT_EQ(inForce(p::kUnbwho, r.from, i, unbwho), std::vector<double>{2}) << w;
      EXPECT_EQ(inForce(p::kUnbsub, r.from, i, unbsub), std::vector<double>{1}) << w;
      const bool symbol = w.address == std::array<std::int32_t, 4>{1, 0, 1, 1} && w.a == 1;
      EXPECT_EQ(sub, symbol ? std::vector<double>{2} : uscsub) << w;
      if (symbol) {
        symbolAt = i;
        EXPECT_EQ(w.text, c.symbol);
        EXPECT_EQ(vis, uvisua) << w;
      } else {
        if (w.a == -1 && w.address[3] == 1) blankAt = i;
        EXPECT_EQ(vis, std::vector<double>{1}) << w << ": a blank write";
      }
    }
    EXPECT_NE(symbolAt, 0u) << "the symbol written";
    EXPECT_EQ(blankAt != 0, c.third < 1e-8) << "piece 1 blanked";
    EXPECT_EQ(inForce(p::kUnbwho, r.from, log().calls().size(), unbwho), unbwho);
  }
}

// "UGRPRG" is the standard's symbol font while the call runs only when gybxfd answers 2 for it;
// the host's switch moves "IAFHAU" with the font, and the call holds it where it was: h0 during
// the call, h1 written back before the font, so that the font's own put-back leaves h0.
TEST_F(FrameBuilder, TheSymbolFontAndTheOffsetLengthItMoves) {
  struct Case {
    const char* what;
    std::string_view standard;
    bool fonts;
    bool heightSwitch;
    std::optional<std::int32_t> font;  // "UGRPRG" during the call
  };
  const Case cases[] = {
      {"ISO with the fonts", fx::kIsoStandard, true, false, fx::kIsoSymbolFontNumber},
      {"ANSI with the fonts", fx::kAnsiStandard, true, false, fx::kAmericanSymbolFontNumber},
      {"ISO without the fonts", fx::kIsoStandard, false, false, std::nullopt},
      {"ISO with the fonts and the height switch", fx::kIsoStandard, true, true,
       fx::kIsoSymbolFontNumber},
      {"ANSI without the fonts, the height switch", fx::kAnsiStandard, false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    over(BoxSupport::PlanarFace);
    select(c.standard);
    if (!c.fonts) m().draftingObjects().fonts.numbers.clear();
    if (c.heightSwitch) fx::switchHeightWithFont(host(), 7.5);
    const std::map<std::string, std::string> before = drafting();
    const std::vector<double> ugrprg = valuesOf(p::kUgrprg), iafhau = valuesOf(p::kIafhau);
    const Built r = built();
    const std::size_t text = callAt(r.from, "gycte3");
    ASSERT_LT(text, log().calls().size());
    EXPECT_EQ(inForce(p::kUgrprg, r.from, text, ugrprg),
              c.font ? std::vector<double>{static_cast<double>(*c.font)} : ugrprg);
    EXPECT_EQ(inForce(p::kIafhau, r.from, text, iafhau), iafhau) << "h0 while the texts are made";
    const std::vector<fx::ParameterWrite> heights =
        fx::parameterWrites(log(), r.from, p::kIafhau.name);
    if (c.heightSwitch && c.font) {
      ASSERT_EQ(heights.size(), 2u);
      EXPECT_EQ(heights[0].reals, iafhau) << "h0 after the font";
      EXPECT_EQ(heights[1].reals, std::vector<double>{7.5}) << "h1 before the font goes back";
    } else {
      EXPECT_TRUE(heights.empty());
    }
    EXPECT_EQ(fx::parameterWrites(log(), r.from, p::kUgrprg.name).empty(), !c.font);
    EXPECT_EQ(drafting(), before) << "every parameter back";
  }
}

// ---- The value and compartment texts --------------------------------------------------------

// |real 1| as text, "y" after it from a first integer of 11 on, cut at 70 characters; a 3D text
// (37/2) in the frame's view frame as element 1.
TEST_F(FrameBuilder, TheValueText) {
  struct Case {
    const char* what;
    std::int32_t first;
    double value;
    std::string text;
  };
  const Case cases[] = {
      {"first integer 10", 10, 0.05, "0,05"},
      {"first integer 11", 11, 0.05, "0,05y"},
      {"first integer 14", 14, 0.05, "0,05y"},
      {"a negative value", 10, -0.05, "0,05"},
      // 2^220 has 67 digits: the field's 70 stars leave no room for the "y".
      {"a value wider than its field: the y cut at 70", 11, 0x1p220, std::string(70, '*')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    over(BoxSupport::PlanarFace);
    in.record.ints[0] = c.first;
    in.record.reals[0] = c.value;
    const Built r = built();
    ASSERT_GE(r.count, 1);
    EXPECT_EQ(textOf(r.elements[0]), c.text);
    EXPECT_EQ(typeOf(r.elements[0]), 37);
    EXPECT_EQ(m().find(r.elements[0])->subtype, 2);
  }
}

// The reference text cut at each "|" (at most three, the third running on), the last without
// its trailing blanks; a present position's modifier letter before the first hyphen, or at the
// end: " m " under ANSI, "m" elsewhere. A position is present when its compartment or the
// record's text begins with no blank.
TEST_F(FrameBuilder, TheCompartmentTexts) {
  struct Case {
    const char* what;
    std::string_view standard;
    std::string reference;
    std::int32_t modifier;
    std::vector<std::string> recordTexts;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"A|B-C, 234, ANSI", fx::kAnsiStandard, "A|B-C", 234, {}, {"A m ", "B l -C"}},
      {"A|B-C, 234, ISO", fx::kIsoStandard, "A|B-C", 234, {}, {"Am", "Bl-C"}},
      {"A alone", fx::kIsoStandard, "A", 234, {}, {"Am"}},
      {"three, the last cut", fx::kIsoStandard, "A|B|C  ", 0, {}, {"A", "B", "C"}},
      {"four: the third runs on", fx::kIsoStandard, "A|B|C|D", 0, {}, {"A", "B", "C|D"}},
      {"one code for all", fx::kIsoStandard, "A|B|C", 2, {}, {"Am", "Bm", "Cm"}},
      {"a blank position", fx::kIsoStandard, "A| |C", 234, {}, {"Am", " ", "Cs"}},
      {"a blank position with a record text",
       fx::kIsoStandard,
       "A| |C",
       234,
       {"", "X"},
       {"Am", " l", "Cs"}},
      {"digits outside the table", fx::kIsoStandard, "A|B-C|D", 151, {}, {"A", "B-C", "D"}},
      {"a hyphen at each place", fx::kAnsiStandard, "A-B-C", 3, {}, {"A l -B-C"}},
      {"a full compartment: the letter in, its end cut",
       fx::kIsoStandard,
       "A-" + std::string(78, 'x'),
       2,
       {},
       {"Am-" + std::string(77, 'x')}},
      {"a full compartment: no room for the letter at its end",
       fx::kIsoStandard,
       "A" + std::string(79, 'x'),
       2,
       {},
       {"A" + std::string(79, 'x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    over(BoxSupport::Line);  // no box: the list ends with the texts
    select(c.standard);
    referTo(c.reference);
    in.record.ints[1] = c.modifier;
    in.record.texts = c.recordTexts;
    const Built r = built();
    std::vector<std::string> want{"0,05"};
    want.insert(want.end(), c.texts.begin(), c.texts.end());
    EXPECT_EQ(textsOf(r), want);
    EXPECT_EQ(r.count, static_cast<std::int32_t>(want.size())) << "1 + n";
  }
}

// A datum built from other datums is asked for before a labelled one: with both on the second
// feature (the labelled one first by number), the built one's text is cut.
TEST_F(FrameBuilder, ADatumBuiltFromOthersBeforeALabelledOne) {
  over(BoxSupport::Line);
  constexpr std::int32_t kBuiltDatum = 1181;  // subtype 2
  const Id composite = fx::addDatum(m(), boxed.second, kBuiltDatum, "");
  ASSERT_NE(composite, 0);
  ASSERT_TRUE(fx::setReferenceText(m(), composite, "D|E"));
  in.record.ints[1] = 0;
  const Built r = built();
  EXPECT_EQ(textsOf(r), (std::vector<std::string>{"0,05", "D", "E"}));
}

// With no datum satellite on the second feature, reading item 1 of no list fails with the
// host's code, handed on; the value text made stays, in the list.
TEST_F(FrameBuilder, NoDatumSatelliteFailsWithTheHostsCode) {
  over(BoxSupport::PlanarFace);
  in.secondFeature = 0;
  const std::map<std::string, std::string> before = drafting();
  markLedger();
  const Built r = call();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err, 0);
  EXPECT_NE(r.err, kInternal) << "the host's own code";
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(textOf(r.elements[0]), "0,05");
  EXPECT_EQ(madeSince(r.last), r.made()) << "the plane is gone";
  EXPECT_EQ(drafting(), before);
  expectBalanced();
}

// A count beyond the record's room, or no list to fill: 18151, nothing called.
TEST_F(FrameBuilder, ARecordThatDoesNotFitIsRefused) {
  over(BoxSupport::PlanarFace);
  in.record.ints = std::vector<std::int32_t>(7, 0);
  log().clear();
  const Built r = call();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, kBadArgument);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(log().count("girtps"), 0);
}

// ---- The pad, the placement and the group ---------------------------------------------------

// With the texts and the frame at one height the pad is one blank more than the texts hold
// characters; then the last compartment ends on the frame's c4 and each earlier text where the
// next begins, the value text first. The pad stops at 80 blanks. Record 106 flags the frame and
// every text, and every text joins the frame's group in list order.
TEST_F(FrameBuilder, ThePadThePlacementAndTheGroup) {
  struct Case {
    const char* what;
    BoxSupport on;
    std::string reference;
  };
  const Case cases[] = {
      {"no box", BoxSupport::Line, "A|B-C"},
      {"with a box", BoxSupport::PlanarFace, "A|B-C"},
      {"texts wider than 80 blanks", BoxSupport::Line, "A|" + std::string(78, 'B')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BoxSupport on = c.on;
    fresh();
    over(on);
    referTo(c.reference);
    fx::setParameter(m(), p::kUgehau, fx::parameter(m(), p::kIashau)[0]);
    const Built r = built();
    ASSERT_EQ(r.count, on == BoxSupport::Line ? 3 : 4);
    const std::vector<Id> texts(r.elements.begin(), r.elements.begin() + 3);
    std::size_t characters = 0;
    for (const Id t : texts) {
      EXPECT_DOUBLE_EQ(heightOf(t), heightOf(frame)) << "one height";
      characters += textOf(t).size();
    }
    if (c.reference.size() > 40) {
      ASSERT_GT(characters + 1, 80u) << "the case stands as named";
    }
    EXPECT_EQ(textOf(frame, 3), std::string(std::min<std::size_t>(characters + 1, 80), ' '))
        << "the pad";

    Point2 next = corners(frame)[3];
    for (auto t = texts.rbegin(); t != texts.rend(); ++t) {
      expectNear(corners(*t)[3], next, "c4 of text " + std::to_string(*t));
      next = corners(*t)[0];
    }
    EXPECT_TRUE(m().hasMark(frame, kRecordNoGroup));
    Id member = frame;
    for (const Id t : texts) {
      EXPECT_TRUE(m().hasMark(t, kRecordNoGroup)) << t;
      EXPECT_EQ(m().draftingLeader(t), frame) << t;
      member = m().nextInDraftingGroup(member);
      EXPECT_EQ(member, t) << "in list order";
    }
  }
}

// The pad's blank measured against the frame's height H: a blank of no width beside H writes no
// pad (the ten probe blanks stay); a narrow one pads the most.
TEST_F(FrameBuilder, NoPadWhenABlankHasNoWidthBesideTheHeight) {
  struct Case {
    const char* what;
    double share;  // of H: the height the blanks are written in
    std::size_t pad;
  };
  const Case cases[] = {
      {"a blank of no width", 1e-10, 10},
      {"a narrow blank", 1e-6, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    over(BoxSupport::Line);
    std::array<double, 12> heights = fx::parameter(m(), p::kIashau);
    heights.fill(heightOf(frame) * c.share);
    fx::setParameter(m(), p::kIashau, heights);
    built();
    EXPECT_EQ(textOf(frame, 3), std::string(c.pad, ' '));
  }
}

// Under a text size of 150 % the frame is scaled by 1.5 and each new text to the frame's height
// H; at 100 % nothing is scaled and no new text's height is read.
TEST_F(FrameBuilder, TheSetsTextSizeScalesTheFrameAndTheTexts) {
  for (const std::int32_t percent : {fx::kPlainTextSize, fx::kLargeTextSize}) {
    SCOPED_TRACE(percent);
    fresh();
    over(BoxSupport::Line, percent);
    const double before = heightOf(frame);
    const Built r = built();
    const double h = heightOf(frame);
    EXPECT_DOUBLE_EQ(h, before * percent / 100.0);
    EXPECT_EQ(ownCalls(r.from, "gyraxg"), percent == fx::kPlainTextSize ? 1 : 1 + r.count)
        << "gyraxg calls";
    if (percent != fx::kPlainTextSize) {
      for (const Id t : r.made()) EXPECT_NEAR(heightOf(t), h, 1e-9) << t;
    }
  }
}

// ---- The frame box -------------------------------------------------------------------------

// A box as the host keeps it: its two ends in its own frame F and in the model.
struct BoxEnds {
  ViewAxisFrame f;
  Point2 p1{}, p2{};
  Triple g{}, e{};
};

class FrameBox : public FrameBuilder {
 protected:
  BoxEnds endsOf(Id box) {
    BoxEnds b;
    std::int32_t w1 = 0, w2 = 0, err = 0;
    const std::int32_t mode = 1;
    EXPECT_EQ(gytudb(kModel, box, mode, w1, w2, b.f.data(), err), 0);
    const minihost::model::AnnotationState& a = state(box);
    EXPECT_EQ(a.points.size(), 2u);
    if (a.points.size() < 2) return b;
    b.p1 = a.points[0];
    b.p2 = a.points[1];
    auto at = [&](const Point2& q) {
      Triple x{};
      for (std::size_t i = 0; i < 3; ++i)
        x[i] = b.f.origin(i) + q[0] * b.f.firstAxis(i) + q[1] * b.f.secondAxis(i);
      return x;
    };
    b.g = at(b.p1);
    b.e = at(b.p2);
    return b;
  }
  // L: twice the first edge of the frame's box.
  double boxLength() {
    const Corners c = corners(frame);
    return 2.0 * distance(c[0], c[1]);
  }
  // The ten parameters of the box as they are before the call, and as they must be while the
  // box is made.
  struct Forced {
    std::string name;
    std::vector<double> before, during;
  };
  std::vector<Forced> boxParameters() {
    auto row = [&](const auto& q, std::vector<double> during) {
      return Forced{std::string(q.name), valuesOf(q), std::move(during)};
    };
    const std::vector<double> soulib = valuesOf(p::kSoulib), slonlc2 = valuesOf(p::kSlonlc2);
    return {row(p::kUmobas, {2}),
            row(p::kUftole, {1}),
            row(p::kUparti, {1}),
            row(p::kUvisua, {4}),
            row(p::kUfraco, {1}),
            row(p::kSoulib, {1, soulib[1]}),
            row(p::kSlonlc2, {0.001, slonlc2[1]}),
            row(p::kSdepas, {0.0, 0.0}),
            row(p::kSnmsd2, {0}),
            row(p::kSappli, {1})};
  }
  // Every one of them in force at call `at`, and written in its own order.
  void expectForcedAt(const std::vector<Forced>& forced, std::size_t from, std::size_t at) {
    for (const Forced& q : forced)
      EXPECT_EQ(inForce(q.name, from, at, q.before), q.during)
          << q.name << " while the box is made";
  }
  // The frame over the hole's face, standing in the plane z = 20 across the hole, its c1 half its
  // height under the middle line's pick `middle` (a coordinate below 1 is a quarter of the
  // frame's height off the hole's centre (50, 30)); `height` the frame's.
  void acrossTheHole(Point2& middle, double& height) {
    over(BoxSupport::CylindricalFace);
    minihost::model::FrameCreation made;
    made.frameTextKind = 3;
    made.frame = {0, 1, 0, 0, 0, 1, 20, 0, 0};
    ASSERT_TRUE(minihost::model::makeFrameAnnotation(m(), frame, state(frame).kind, {0, 0}, 0.0,
                                                     std::string(fx::kBoxedFrameText), std::nullopt,
                                                     made));
    height = distance(corners(frame)[0], corners(frame)[1]);
    ASSERT_GT(height, 0.0);
    ASSERT_LT(height, 9.0) << "the jumps must pass 0.75 L";
    if (middle[0] < 1) middle[0] = 50 + height / 4;
    if (middle[1] < 1) middle[1] = 30 + height / 4;
    ASSERT_TRUE(minihost::model::makeFrameAnnotation(
        m(), frame, state(frame).kind, {middle[0], middle[1] - height / 2}, 0.0,
        std::string(fx::kBoxedFrameText), std::nullopt, made));
  }
  // The box's first leader: end symbol 0 and its end where the box's leader data put it.
  void expectLeader(Id box, const Point2& end) {
    const std::span<const minihost::model::LeaderState> leaders = fx::leadersOf(m(), box);
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0].symbol, 0);
    expectNear(fx::leaderPoints(m(), box, 1).back(), end, "the leader's end");
  }
};

// The box on a face, in 3D: G the face's point under the frame, E one box length L along the
// normal at G on the side of the first value's sign (0 counts as +), against a face its skin
// holds reversed; a face of a solid through a copy. The box is a dimension-type annotation in
// a frame F of G whose plane holds the normal: G its origin, E at L along +U or -U. Its leader
// ends at (0, 0) without end symbol; the ten parameters hold while it is made and come back.
// The plane, the attach points, G, E and the copy are gone.
TEST_F(FrameBox, OnAFaceOneBoxLengthAlongTheNormal) {
  struct Case {
    const char* what;
    BoxSupport on;
    double first;
    double side;  // along the fixture's normal
    // G is the outer line's point, under c1 + h: on the hole's face half the frame's height
    // below the fixture's foot.
    bool halfBelow = false;
  };
  const Case cases[] = {
      {"a planar face, 0.05", BoxSupport::PlanarFace, 0.05, 1.0},
      {"a planar face, -0.05", BoxSupport::PlanarFace, -0.05, -1.0},
      {"a planar face, 0.0", BoxSupport::PlanarFace, 0.0, 1.0},
      {"a face held reversed, 0.05", BoxSupport::ReversedFace, 0.05, -1.0},
      {"a face held reversed, -0.05", BoxSupport::ReversedFace, -0.05, 1.0},
      {"a face of a solid, 0.05", BoxSupport::SolidFace, 0.05, 1.0},
      {"a cylindrical face, 0.05", BoxSupport::CylindricalFace, 0.05, 1.0, true},
      {"a plane element, 0.05", BoxSupport::PlaneElement, 0.05, 1.0},
      {"a plane element, -0.05", BoxSupport::PlaneElement, -0.05, -1.0},
      {"a skin, 0.05", BoxSupport::Skin, 0.05, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    over(c.on);
    in.record.reals[0] = c.first;
    const std::map<std::string, std::string> before = drafting();
    const std::vector<Forced> forced = boxParameters();
    const Built r = built();
    ASSERT_EQ(r.count, 4);
    const Id box = r.elements[3];
    EXPECT_EQ(typeOf(box), 37);
    EXPECT_EQ(m().find(box)->subtype, 3);
    EXPECT_EQ(madeSince(r.last), r.made()) << "only the texts and the box stay";
    const double length = boxLength();
    const BoxEnds b = endsOf(box);
    const Triple n{boxed.normal[0], boxed.normal[1], boxed.normal[2]};
    Triple foot{boxed.foot[0], boxed.foot[1], boxed.foot[2]};
    if (c.halfBelow) foot[2] -= distance(corners(frame)[0], corners(frame)[1]) / 2;
    Triple e{};
    for (std::size_t i = 0; i < 3; ++i) e[i] = foot[i] + c.side * length * n[i];
    expectNear(b.g, foot, "G");
    expectNear(b.e, e, "E");
    expectNear(b.p1, {0, 0}, "G at F's origin");
    EXPECT_NEAR(std::abs(b.p2[0]), length, 1e-7) << "E at L along U";
    EXPECT_NEAR(b.p2[1], 0.0, 1e-7) << "E on F's first axis";
    std::int32_t w1 = 0, w2 = 0, err = 0;
    double value = 0.0;
    EXPECT_EQ(gyrdvl(kModel, box, w1, w2, value, err), 0);
    EXPECT_NEAR(value, length, 1e-7);
    expectLeader(box, {0, 0});
    expectForcedAt(forced, r.from, callAt(r.from, "gycco3"));
    EXPECT_EQ(drafting(), before) << "every parameter back";
  }
}

// The attach point: that of the outer line when it lies within 0.75 L of the middle line's,
// else that of the inner line when it does, else the middle line's own. The frame stands in
// the plane z = 20 across the hole, whose face that plane cuts in a circle of radius 10 about
// (50, 30): each line's point is the circle's point nearest its pick, which jumps across the
// circle as a pick passes its centre.
TEST_F(FrameBox, TheAttachLineNearestTheMiddleOne) {
  enum class Chosen { Middle, Outer, Inner };
  struct Case {
    const char* what;
    Point2 middle;  // the middle line's pick, in the frame's view
    Chosen chosen;
  };
  // The picks beside the centre are a quarter of the box's height off it.
  const Case cases[] = {
      {"beside the circle: the outer line", {20, 30}, Chosen::Outer},
      {"just above the centre: the inner line", {50, 0.25}, Chosen::Inner},
      {"just right of the centre: the middle line", {0.25, 30}, Chosen::Middle},
  };
  const Point2 centre{50, 30};
  const double radius = 10;
  auto nearest = [&](const Point2& q) {
    const double d = distance(q, centre);
    return Point2{centre[0] + radius * (q[0] - centre[0]) / d,
                  centre[1] + radius * (q[1] - centre[1]) / d};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    Point2 middle = c.middle;
    double height = 0.0;
    acrossTheHole(middle, height);
    if (HasFatalFailure()) return;
    const Built r = built();
    ASSERT_EQ(r.count, 4);
    const double limit = 0.75 * boxLength();
    const Point2 m1 = nearest(middle), outer = nearest({middle[0], middle[1] - height}),
                 inner = nearest({middle[0], middle[1] + height});
    const Chosen rule = distance(outer, m1) <= limit   ? Chosen::Outer
                        : distance(inner, m1) <= limit ? Chosen::Inner
                                                       : Chosen::Middle;
    ASSERT_EQ(rule, c.chosen) << "the case stands as named";
    const Point2 g = rule == Chosen::Outer ? outer : rule == Chosen::Inner ? inner : m1;
    expectNear(endsOf(r.elements[3]).g, {g[0], g[1], 20}, "G");
    EXPECT_EQ(madeSince(r.last), r.made()) << "the attach points are gone";
  }
}

// A line gives no box: the list ends with the last compartment.
TEST_F(FrameBox, ALineGivesNoBox) {
  over(BoxSupport::Line);
  const std::map<std::string, std::string> before = drafting();
  const Built r = built();
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(madeSince(r.last), r.made()) << "the plane is gone";
  EXPECT_EQ(ownCalls(r.from, "gycco3"), 0);
  EXPECT_TRUE(fx::parameterWrites(log(), r.from, p::kUmobas.name).empty()) << "no box bracket";
  EXPECT_EQ(drafting(), before);
}

// A reference: G at its point nearest the middle line's attach point, E one box length along
// its direction there; a reference whose t3gwnem reports an error gives no box and the call
// ends well.
TEST_F(FrameBox, OnAReference) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "t3gwnem refused" : "t3gwnem answers");
    fresh();
    over(BoxSupport::Reference);
    if (refused) host().faults().failCall("t3gwnem", 1, 9999);
    const Built r = built();
    EXPECT_EQ(madeSince(r.last), r.made()) << "the plane and the attach point are gone";
    if (refused) {
      EXPECT_EQ(r.count, 3);
      continue;
    }
    ASSERT_EQ(r.count, 4);
    const BoxEnds b = endsOf(r.elements[3]);
    const Triple foot{boxed.foot[0], boxed.foot[1], boxed.foot[2]};
    expectNear(b.g, foot, "G");
    expectNear(b.e, {foot[0], foot[1], foot[2] + boxLength()}, "E");
  }
}

// In a drafting view: the texts are drafting-view texts (98/2) of gycttc, no plane is made, the
// box comes from gycdb2 on the base points (which stay), its ends at positions A and B, its
// leader's end at C without end symbol, and the last compartment links it with class 37.
TEST_F(FrameBox, InADraftingViewTheBoxStandsOnTheBasePoints) {
  inView();
  const std::map<std::string, std::string> before = drafting();
  const std::vector<Forced> forced = boxParameters();
  const Built r = built();
  ASSERT_EQ(r.count, 4);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(typeOf(r.elements[i]), 98) << i;
    EXPECT_EQ(m().find(r.elements[i])->subtype, 2) << i;
  }
  EXPECT_EQ(textsOf(r), (std::vector<std::string>{"0,05", "Am", "Bl-C", "<none>"}));
  EXPECT_EQ(ownCalls(r.from, "gycttc"), 3);
  EXPECT_EQ(log().count("giwpln"), 0) << "no plane";
  const Id box = r.elements[3];
  EXPECT_EQ(typeOf(box), 98);
  const std::vector<Id> listed = r.made();
  std::vector<Id> points;
  for (const Id e : madeSince(r.last))
    if (std::find(listed.begin(), listed.end(), e) == listed.end()) points.push_back(e);
  ASSERT_EQ(points.size(), 2u) << "the two base points stay";
  for (const Id q : points) EXPECT_FALSE(temporary(q));
  // The foot G (10, 15, 40), made first, and E one box length over it; A and B are their places
  // in the view on y = 15, and C = B.
  const double length = boxLength();
  expectNear(xyzOf(points[0]), {10, 15, 40}, "G");
  expectNear(xyzOf(points[1]), {10, 15, 40 + length}, "E");
  const minihost::model::AnnotationState& a = state(box);
  ASSERT_EQ(a.points.size(), 2u);
  expectNear(a.points[0], {10, 40 + length}, "A");
  expectNear(a.points[1], {10, 40}, "B");
  expectLeader(box, {10, 40});
  const std::vector<minihost::model::LinkId> links =
      m().linksOfClass(r.elements[2], kNextFrameLink).vector();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(m().findLink(links[0])->target, box);
  expectForcedAt(forced, r.from, callAt(r.from, "gycdb2"));
  EXPECT_EQ(drafting(), before);
}

// A drafting-view frame whose second element is 0 (the generator's pair): the base points fail
// on the surface, which is no failure; no box, and the call ends well.
TEST_F(FrameBox, InADraftingViewWithoutSecondElementNoBox) {
  inView();
  in.designated[1] = 0;
  const Built r = built();
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(madeSince(r.last), r.made());
  EXPECT_EQ(ownCalls(r.from, "gycdb2"), 0);
}

// A plane word adrplf refuses: 18100 before any text, the parameters back.
TEST_F(FrameBox, AViewPlaneTheHostRefusesIs18100) {
  inView();
  fx::refusePlaneWord(m(), view.viewNumber);
  const std::map<std::string, std::string> before = drafting();
  markLedger();
  const Built r = call();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, kInternal);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(madeSince(r.last), std::vector<Id>{});
  EXPECT_EQ(drafting(), before);
  expectBalanced();
}

// ---- Fault sweeps ---------------------------------------------------------------------------

// The code of a call the log marks failed: an injected one first, else last.
std::int32_t codeOf(const Call& c) {
  if (c.ints.empty()) return 0;
  return static_cast<std::int32_t>(c.text == "injected" ? c.ints.front() : c.ints.back());
}

std::int32_t mapped(std::int32_t code) {
  if (code == 1 || code == 2 || code == 3 || code == 7) return code;
  return code == 36 || code == 198 || code == 200 ? 36 : kInternal;
}
std::int32_t reported(std::int32_t code) {
  return code == host_code::kLeaderConflict ? kNoAnchor : mapped(code);
}

// The code a run logged since call `from` (report `reportsFrom`) must end with, 0 for none: that
// of the last failure the routine does not forgive (a failure followed by guedis is forgiven),
// of its own calls or of a framed routine it calls (with the code that routine reported).
// Handed on unchanged: the first girtps, the "UNMSTD" read, gyraxg, t3gmcsz, both gt3rts, the
// reads and the free of their list, gt3xir, gygayi and gymayn; the others as reported() gives.
std::int32_t expectedCode(const minihost::testing::CallLog& log, std::size_t from,
                          std::size_t reportsFrom) {
  const std::vector<Call>& calls = log.calls();
  std::int32_t expected = 0;
  int depth = 0;
  std::size_t asftiers = 0;
  std::map<std::string, std::int32_t> seen;
  bool referenceRead = false;
  auto asftierReport = [&](std::size_t k) -> const minihost::testing::ErrorReport* {
    std::size_t n = 0;
    for (std::size_t r = reportsFrom; r < log.reports().size(); ++r)
      if (log.reports()[r].service == "asftier" && ++n == k) return &log.reports()[r];
    return nullptr;
  };
  for (std::size_t i = from; i < calls.size(); ++i) {
    const Call& c = calls[i];
    if (c.service == "asftier") ++asftiers;
    if (c.service == "giuope") ++depth;
    if (c.service == "giuclo" && --depth == 0 && !c.ints.empty() && c.ints.back() != 0) {
      const minihost::testing::ErrorReport* r = asftierReport(asftiers);
      const std::int32_t code = r ? r->code : 0;
      expected = r && r->routine.starts_with("T3GMCSZ") ? code : mapped(code);
    }
    if (depth != 0) continue;
    const std::int32_t k = ++seen[c.service];
    if (c.service == "guedis") expected = 0;
    if (!c.failed) {
      if (c.service == "gt3xir") referenceRead = true;
      continue;
    }
    const std::int32_t code = codeOf(c);
    const bool passed = (c.service == "girtps" && k == 1) || (c.service == "gyrcpn" && k == 1) ||
                        c.service == "gyraxg" || c.service == "gt3rts" || c.service == "gt3xir" ||
                        c.service == "gygayi" || c.service == "gymayn" ||
                        (!referenceRead && (c.service == "gusrea" || c.service == "gusend"));
    expected = passed ? code : reported(code);
    if (c.service == "gt3xir") referenceRead = true;
  }
  return expected;
}

// Each call that reports a status failed in turn, with 9999 and with 5792. A run that fails ends
// with the code expectedCode gives, the texts it made staying in the list with their count and
// nothing else it made left (but an element whose deletion the host refused): the points, the
// copy and the plane gone; every parameter of both brackets back.
class FrameBuilderSweep : public FrameBox {
 protected:
  // The temporaries a framed routine it called made in the run logged since `from` and left
  // live when a read of that routine was refused (the result of a section, an item of a list the
  // routine's frame holds): those are out of its reach, left to the end of the unit of work. One
  // that routine handed out, which a later call of the builder's own names, is not excused. Each
  // giuope and giuclo notes the model's last element (a giuclo its state after it).
  std::vector<Id> outOfReach(std::size_t from) {
    const std::vector<Call>& calls = log().calls();
    std::vector<Id> out;
    int depth = 0;
    Id opened = 0;
    bool refused = false;
    for (std::size_t i = from; i < calls.size(); ++i) {
      const Call& c = calls[i];
      if (c.service == "giuope" && depth++ == 0) {
        opened = c.ints.empty() ? 0 : static_cast<Id>(c.ints.front());
        refused = false;
      }
      const bool read = c.service == "gucele" || c.service == "gusinf" || c.service == "gusrea" ||
                        c.service == "gislim";
      if (depth > 0 && read && c.failed && c.text == "injected") refused = true;
      if (c.service != "giuclo" || --depth != 0 || !refused || c.ints.size() < 2) continue;
      const auto closed = static_cast<Id>(c.ints[c.ints.size() - 2]);
      for (Id e = opened + 1; e <= closed; ++e)
        if (live(e) && temporary(e) && !namedAfter(i, e)) out.push_back(e);
    }
    return out;
  }
  // Whether a call of the builder's own after call `at` names element `e`.
  bool namedAfter(std::size_t at, Id e) {
    const std::vector<Call>& calls = log().calls();
    int depth = 0;
    for (std::size_t i = at + 1; i < calls.size(); ++i) {
      const Call& c = calls[i];
      if (c.service == "giuope") ++depth;
      if (c.service == "giuclo") --depth;
      if (depth == 0 && c.service != "giuclo" &&
          std::find(c.ints.begin(), c.ints.end(), e) != c.ints.end())
        return true;
    }
    return false;
  }

  void sweep(std::int32_t code) {
    SCOPED_TRACE("code " + std::to_string(code));
    const std::map<std::string, std::string> before = drafting();
    const minihost::model::AnnotationState saved = state(frame);
    const Id base = m().lastId();
    // What was there before: found, never erased.
    std::vector<Id> present;
    for (Id e = 1; e <= base; ++e)
      if (live(e)) present.push_back(e);
    std::size_t reportsFrom = 0;
    Built r;
    std::int32_t failedRuns = 0;
    const auto check = [&](const FaultPoint& point, int status, std::int32_t err) {
      std::ostringstream at;
      at << point;
      EXPECT_EQ(drafting(), before) << at.str() << ": the parameters back";
      const std::int32_t expected = expectedCode(log(), r.from, reportsFrom);
      std::vector<Id> allowed = r.made();
      for (std::size_t i = r.from; i < log().calls().size(); ++i) {
        const Call& c = log().calls()[i];
        // A temporary whose deletion or type read the host refused is left to the end of the
        // unit of work.
        const bool refused = c.text == "injected" && c.ints.size() >= 3 &&
                             (c.service == "gidelt" || c.service == "girtps");
        if (refused && live(static_cast<Id>(c.ints[2])) &&
            (c.service == "gidelt" || temporary(static_cast<Id>(c.ints[2]))))
          allowed.push_back(static_cast<Id>(c.ints[2]));
        // The base points of a box made in a drafting view stay with it.
        if (status == 0 && c.service == "gicsha" && !c.failed && !c.ints.empty())
          allowed.push_back(static_cast<Id>(c.ints[0]));
      }
      for (const Id e : madeSince(r.last))
        if (std::find(allowed.begin(), allowed.end(), e) == allowed.end())
          ADD_FAILURE() << at.str() << ": element " << e << " left";
      for (const Id e : r.made()) EXPECT_TRUE(live(e)) << at.str() << ": listed " << e;
      for (const Id e : present)
        if (!live(e)) ADD_FAILURE() << at.str() << ": element " << e << " there before erased";
      if (expected == 0) {
        EXPECT_EQ(status, 0) << at.str();
        EXPECT_EQ(err, 0) << at.str();
        return;
      }
      ++failedRuns;
      EXPECT_EQ(status, 1) << at.str();
      EXPECT_EQ(err, expected) << at.str();
      for (std::size_t i = static_cast<std::size_t>(std::max(r.count, 0)); i < r.elements.size();
           ++i)
        EXPECT_TRUE(r.elements[i] == 0 || r.elements[i] == -1) << at.str() << ": entry " << i;
    };
    sweepFaults(host(), {.routine = "t3gmgdb",
                         .call =
                             [&](std::int32_t& err) {
                               reportsFrom = log().reports().size();
                               r = call();
                               err = r.err;
                               return r.status;
                             },
                         .check = check,
                         .code = code,
                         .reset =
                             [&] {
                               for (Id e = m().lastId(); e > base; --e)
                                 if (live(e)) m().erase(e);
                               *minihost::model::annotationFor(m(), frame) = saved;
                               // A run that failed between gictem and the creation it was for
                               // leaves the flag to the end of the unit of work.
                               host().temporaryNext = false;
                             },
                         .handed =
                             [&] {
                               Handed h;
                               h.temporaries = outOfReach(r.from);
                               return h;
                             },
                         .writes = true,
                         .keepsOnFailure = true,
                         .depth = 2,
                         .maxRuns = 20000});
    EXPECT_GT(failedRuns, 0);
  }
};

TEST_F(FrameBuilderSweep, OnAPlanarFaceAtATextSizeOf150) {
  over(BoxSupport::PlanarFace, fx::kLargeTextSize);
  fx::switchHeightWithFont(host(), 7.5);
  sweep(9999);
}

TEST_F(FrameBuilderSweep, OnAFaceHeldReversed) {
  over(BoxSupport::ReversedFace);
  sweep(9999);
}

TEST_F(FrameBuilderSweep, OnAFaceOfASolid) {
  over(BoxSupport::SolidFace);
  sweep(9999);
}

TEST_F(FrameBuilderSweep, OnAReference) {
  over(BoxSupport::Reference);
  sweep(9999);
}

// The attach point's inner line and middle fallback: the pick just right of the hole's centre.
TEST_F(FrameBuilderSweep, AcrossTheHoleJustRightOfTheCentre) {
  Point2 middle{0.25, 30};
  double height = 0.0;
  acrossTheHole(middle, height);
  if (HasFatalFailure()) return;
  sweep(9999);
}

TEST_F(FrameBuilderSweep, InADraftingView) {
  inView();
  sweep(9999);
  sweep(host_code::kLeaderConflict);
}

}  // namespace
}  // namespace gdt::test
