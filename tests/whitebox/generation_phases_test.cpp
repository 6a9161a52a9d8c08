// The drafting generator's first two phases, run inside a frame of the generator as its body
// runs them: the classification of the toleranced feature (the feature, its words, the answers,
// a pattern's refined class and the supports of an angle) and the preparation by record type
// (FrameTextKind, SymbolNumber, DimensionKind, texts, label triples and the parameters forced).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "definition/definition.hpp"
#include "drafting/generation.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/drafting_parameters.hpp"
#include "gdt/numbering.hpp"
#include "host/host_codes.hpp"
#include "minihost/testing/display_fixtures.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/frame_cell_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/note_fixtures.hpp"
#include "records/records.hpp"
#include "support/case_name.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
namespace gen = drafting::generation;
namespace param = drafting::param;
namespace fc = gen::feature_class;
using minihost::model::Id;
using LoggedCall = minihost::testing::Call;

constexpr Model kModel = minihost::Host::kModel;
constexpr std::int32_t kInternal = 18100;
constexpr std::int32_t kNoAnchor = 18105;
constexpr std::int32_t kNoFormat = 18158;
constexpr std::int32_t kDatumSubtype2 = 2;
constexpr std::int32_t kFreeTextLines = 150;  // the data record of a free text's note lines

// What the phases left: the working values, the GroupingWord, whether they ended the generation
// and whether the context was saved; the exit the frame took; where the phases' calls begin.
struct Phases {
  int status = -1;
  std::int32_t err = -1;
  gen::WorkingValues v;
  std::int32_t groupingWord = 0;
  bool finished = false;
  bool contextSaved = false;
  std::size_t phasesFrom = 0;
};

// A test's hooks: on the working values once the record is read, and inside the frame once the
// phases are done.
struct Hooks {
  std::function<void(gen::Generation&)> before;
  std::function<void(const gen::Generation&)> inside;
};

// The generator's steps before the phases (the standard, the record and its symbol index, the
// label partner, the context saved unless the record is a datum of subtype 2), then the two
// phases, inside a frame of the generator left through the exit the phases took, or the normal
// one.
Phases runPhases(minihost::Host& host, Id tolerance, std::int32_t& err, std::int32_t mode = 0,
                 const Hooks& hooks = {}) {
  Phases out;
  gen::Generation g(kModel, tolerance, mode);
  {
    frame::Frame f(frame::spec("gt3wgd"), err);
    out.status = [&] {
      std::int32_t context = 0;
      if (records::draftingStandard(kModel, g.v.standard, context, f.status))
        return f.failNoAnchor();
      if (g.v.record.read(kModel, tolerance, f.status)) return f.pass();
      g.v.symbolIndex = g.v.record.subtype;
      std::int32_t has = 0;
      std::array<double, 2> offsets{};
      if (gt3qnoa(kModel, tolerance, has, g.v.partnerSide, offsets.data(), g.v.labelPartner,
                  f.status))
        return f.fail();
      g.v.partnerOffsets = offsets;
      if (hooks.before) hooks.before(g);
      const bool datum2 = g.v.record.type == kTypeDatum && g.v.record.subtype == kDatumSubtype2;
      if (!datum2 && gen::saveContext(f, g)) return f.fail();
      out.phasesFrom = host.log().calls().size();
      if (gen::classifyFeature(f, g) || gen::prepareByType(f, g)) return f.fail();
      if (hooks.inside) hooks.inside(g);
      return f.done();
    }();
  }
  out.err = err;
  out.v = g.v;
  out.groupingWord = g.groupingWord;
  out.finished = g.finished;
  out.contextSaved = g.context.saved();
  return out;
}

std::string textOf(const gen::WorkingValues& v) {
  return std::string(v.text.view().substr(0, static_cast<std::size_t>(v.textLength)));
}

class GenerationPhases : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fx::addDraftingStandards(m());
    box = fx::addBoxPart(host());
  }
  minihost::model::Model& m() { return host().model(); }

  Phases run(Id tolerance, const Hooks& hooks = {}, std::int32_t mode = 0) {
    std::int32_t err = -1;
    return runPhases(host(), tolerance, err, mode, hooks);
  }
  // The run went on to its normal exit, leaving the ledger as it found it.
  Phases clean(Id tolerance, const Hooks& hooks = {}, std::int32_t mode = 0) {
    markLedger();
    Phases p = run(tolerance, hooks, mode);
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.err, 0);
    expectBalanced();
    return p;
  }
  // The frames the phases opened: the routines they called that have a frame.
  std::int32_t framesFrom(std::size_t from) {
    std::int32_t n = 0, depth = 0;
    const std::vector<LoggedCall>& calls = log().calls();
    for (std::size_t i = from; i < calls.size(); ++i) {
      if (calls[i].service == "giuope" && depth++ == 0) ++n;
      if (calls[i].service == "giuclo") --depth;
    }
    return n;
  }
  std::int32_t callsFrom(std::size_t from, std::string_view service) {
    std::int32_t n = 0;
    for (std::size_t i = from; i < log().calls().size(); ++i)
      n += log().calls()[i].service == service ? 1 : 0;
    return n;
  }
  std::vector<fx::ParameterWrite> writesFrom(std::size_t from, std::string_view name = {}) {
    return fx::parameterWrites(log(), from, name);
  }
  void standard(std::string_view name) { m().setDraftingStandard(name); }
  // An owner over `face` of the box, classified as `c`.
  Id classified(Id face, const Classification& c) {
    const Id owner = fx::addOwner(m(), kind::kSing, {face}, box.set);
    EXPECT_TRUE(m().setClassification(owner, c));
    return owner;
  }

  fx::BoxPart box;
};

// ---- classification ---------------------------------------------------------------------------

// A size on a TTRS: the first pointed element is classified, the TTRS stays the owner and gives
// the code and count the answers are asked with.
TEST_F(GenerationPhases, ASizeOnATtrsClassifiesItsFirstElementAndAsksWithTheOwnersWords) {
  const fx::HolePart hole = fx::addHolePart(host());
  ASSERT_TRUE(m().setClassification(
      hole.holeOwner, {.featureClass = 3, .featureCase = 1, .featureCode = 330, .count = 1}));
  ASSERT_TRUE(m().setClassification(
      hole.ttrs, {.featureClass = 6, .featureCase = 2, .featureCode = 232, .count = 5}));
  const Id size = fx::addSize(m(), hole.ttrs, 0, 1, {}, 0.1, -0.1);
  const Phases p = clean(size);
  EXPECT_EQ(p.v.ownerSubKind, kind::kTtrs);
  EXPECT_EQ(p.v.feature, hole.holeOwner);
  EXPECT_EQ(p.v.secondFeature, hole.sideOwner);
  EXPECT_EQ(p.v.record.owner, hole.ttrs) << "the owner stays";
  EXPECT_EQ(p.v.featureKind, 3);
  EXPECT_EQ(p.v.featureClass, 1);
  EXPECT_EQ(p.v.ownerKind, 6);
  EXPECT_EQ(p.v.featureCode, 232) << "the owner's code";
  EXPECT_EQ(p.v.featureCount, 5) << "the owner's count";
  EXPECT_EQ(p.v.pointedSetAnswer, 1);
  EXPECT_EQ(p.v.planeAnswer, 1);
  EXPECT_EQ(p.v.dimensionKind, 1) << "a size on a TTRS";
}

// A TTR1 gives way to its first pointed element for every type but 4; a type-4 record keeps its
// owner and asks about the feature.
TEST_F(GenerationPhases, ATtr1OwnerGivesWayToItsFirstElementButForAType4Record) {
  const fx::HolePart hole = fx::addHolePart(host());
  const Id ttr1 = fx::addOwner(m(), kind::kTtr1, {hole.holeOwner, hole.sideOwner}, hole.set);
  const Id form = fx::addType2(m(), ttr1, 0, 1, {0, 0}, {0.05});
  const Id location = fx::addType4(m(), ttr1, 0, 1, {0, 0}, {0.1});
  const Phases p2 = clean(form);
  EXPECT_EQ(p2.v.feature, hole.holeOwner);
  EXPECT_EQ(p2.v.secondFeature, hole.sideOwner);
  EXPECT_EQ(p2.v.record.owner, hole.holeOwner);
  const Phases p4 = clean(location);
  EXPECT_EQ(p4.v.feature, hole.holeOwner);
  EXPECT_EQ(p4.v.record.owner, ttr1);
}

// A composite of cylinders counts its constituents up to the first without a size; the
// others leave the constituent count 0.
TEST_F(GenerationPhases, ACompositeOfCylindersCountsItsConstituentsUpToTheFirstWithoutSize) {
  const fx::HolePart hole = fx::addHolePart(host());
  const Id composite = fx::addOwner(m(), kind::kSing, {hole.holeFace, hole.sideFace}, hole.set);
  ASSERT_TRUE(m().setClassification(
      composite, {.featureClass = 3, .featureCase = 4, .featureCode = 330, .count = 0}));
  ASSERT_TRUE(m().setClassification(
      hole.sideFace, {.featureClass = 2, .featureCase = 1, .featureCode = 220, .count = -3}));
  const Id form = fx::addType2(m(), composite, 0, 1, {0, 0}, {0.05});
  EXPECT_EQ(clean(form).v.constituentCount, -3) << "the hole's 1, then the side's -3";
  ASSERT_TRUE(m().setClassification(
      hole.sideFace, {.featureClass = 2, .featureCase = 1, .featureCode = 220, .count = 4}));
  EXPECT_EQ(clean(form).v.constituentCount, 4) << "the last one read";
  EXPECT_EQ(clean(fx::addType2(m(), box.owner, 0, 1, {0, 0}, {0.05})).v.constituentCount, 0);
}

// The class of a pattern refined: by its related element, planar (30) or not (31); without one,
// by its first component under key 1, planar (33) or not (32). The support word is the related
// list's count, or the components'.
struct PatternCase {
  const char* what;
  bool related;  // a related element, else components under key 1
  bool planar;   // the related element or first component is a plane
  std::int32_t refined;
  std::int32_t dimensionKind;
};
const PatternCase kPatternCases[] = {
    {"a planar related element gives 30", true, true, 30, 1},
    {"another related element gives 31", true, false, 31, 3},
    {"another first component gives 32", false, false, 32, 4},
    {"a planar first component gives 33", false, true, 33, 4},
};

class PatternRefinement : public GenerationPhases,
                          public ::testing::WithParamInterface<PatternCase> {};

TEST_P(PatternRefinement, RefinesThePatternsClass) {
  const PatternCase& c = GetParam();
  const fx::HolePart hole = fx::addHolePart(host());
  const Id pattern =
      classified(box.top, {.featureClass = 2, .featureCase = 3, .featureCode = 220, .count = 2});
  const Id other = c.planar ? box.faces[1] : hole.holeFace;
  if (c.related) {
    m().find(pattern)->sibling().answers.relatedElement[pattern] = other;
  } else {
    ASSERT_TRUE(m().setComponents(pattern, 1, {other, box.faces[2]}));
  }
  const Phases p = clean(fx::addSize(m(), pattern, 0, 1, {}, 0.1, -0.1));
  EXPECT_EQ(p.v.featureClass, c.refined);
  EXPECT_EQ(p.v.supportWord, c.related ? 0 : 2);
  EXPECT_EQ(p.v.dimensionKind, c.dimensionKind);
}

INSTANTIATE_TEST_SUITE_P(Cases, PatternRefinement, ::testing::ValuesIn(kPatternCases), ByWhat{});

// A pattern with neither a related element nor a component fails with 18100, whose text the
// generator gives.
TEST_F(GenerationPhases, APatternWithoutComponentFailsWithTheInternalError) {
  const Id pattern =
      classified(box.top, {.featureClass = 2, .featureCase = 3, .featureCode = 220, .count = 0});
  ASSERT_TRUE(m().setComponents(pattern, 1, {}));
  markLedger();
  const Phases p = run(fx::addSize(m(), pattern, 0, 1, {}, 0.1, -0.1));
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.err, kInternal);
  EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
  expectBalanced();
}

// The supports of an angle are asked for only through the PointedSet and on a feature drawn as
// an angle: a pattern refined to 31, two planes (220, 223) but a two-sided pair, a cone.
struct AngleCase {
  const char* what;
  Classification words;
  std::int32_t answer;  // t3gqceg's
  bool asked;
  bool cleared = false;  // asked, then cleared: no angle on a revolute feature
};
const AngleCase kAngleCases[] = {
    {"two planes at an angle", {2, 2, 0, 220, 0, 0}, 1, true},
    {"a two sided pair of planes", {2, 2, 0, 220, 0, 2}, 1, false},
    {"two perpendicular planes", {6, 2, 0, 223, 0, 1}, 1, true},
    {"two perpendicular planes two sided", {6, 2, 0, 223, 0, 2}, 1, false},
    {"a cone", {5, 1, 0, 550, 0, -2}, 1, true},
    {"a revolute feature of size", {5, 1, 0, 550, 0, 1}, 1, false},
    {"a revolute pair of a cone count", {5, 2, 0, 550, 0, -2}, 1, false},
    {"a revolute feature coded as two planes at an angle", {5, 1, 0, 220, 0, 1}, 1, true, true},
    {"a cylinder", {3, 1, 0, 330, 0, 1}, 1, false},
    {"two planes not through the PointedSet", {2, 2, 0, 220, 0, 0}, 0, false},
};

class AngleSupports : public GenerationPhases, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(AngleSupports, AreAskedOnlyUnderTheirConditions) {
  const AngleCase& c = GetParam();
  host().pointedSetAnswer = c.answer;
  const Id owner = classified(box.top, c.words);
  const Phases p = clean(fx::addType2(m(), owner, 0, 1, {0, 0}, {0.05}));
  EXPECT_EQ(framesFrom(p.phasesFrom), c.asked ? 1 : 0) << "t3gxsg2's frame";
  if (!c.asked || c.cleared) {
    EXPECT_EQ(p.v.angleCount, 0);
    EXPECT_EQ(p.v.anglePair, (std::array<Element, 2>{}));
    EXPECT_EQ(p.v.angleKind, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AngleSupports, ::testing::ValuesIn(kAngleCases), ByWhat{});

// A pattern refined to 31 asks for them too.
TEST_F(GenerationPhases, APatternWithAnotherRelatedElementAsksForTheAngleSupports) {
  const fx::HolePart hole = fx::addHolePart(host());
  const Id pattern =
      classified(box.top, {.featureClass = 2, .featureCase = 3, .featureCode = 330, .count = 1});
  m().find(pattern)->sibling().answers.relatedElement[pattern] = hole.holeFace;
  const Phases p = clean(fx::addType2(m(), pattern, 0, 1, {0, 0}, {0.05}));
  EXPECT_EQ(p.v.featureClass, fc::kRelatedOther);
  EXPECT_EQ(framesFrom(p.phasesFrom), 1);
}

// A plane's display support is a temporary plane: live while the generator works and gone once
// it leaves. A cone's supports stay when they make an angle.
TEST_F(GenerationPhases, TheAngleSupportsTheHostShowsTemporaryAreHeldUntilTheGeneratorLeaves) {
  const fx::PlanarHostFace face = fx::addPlanarHostFace(host());
  const Id form = fx::addType2(m(), face.owner, 0, 1, {0, 0}, {0.05});
  std::vector<Id> temporaries;
  Hooks hooks;
  hooks.inside = [&](const gen::Generation& g) {
    for (const Element e : g.v.anglePair)
      if (temporary(e)) temporaries.push_back(e);
  };
  const Phases p = clean(form, hooks);
  EXPECT_EQ(p.v.featureCode, 220);
  EXPECT_EQ(p.v.angleCount, 1);
  ASSERT_EQ(temporaries.size(), 1u) << "the temporary plane";
  EXPECT_EQ(temporaries[0], p.v.anglePair[0]);
  EXPECT_FALSE(live(temporaries[0]));

  const fx::RevolutionPart cone = fx::addConePart(host());
  const Phases c = clean(fx::addType2(m(), cone.owner, 0, 1, {0, 0}, {0.05}));
  EXPECT_EQ(c.v.featureClass, 1);
  EXPECT_EQ(c.v.featureKind, 5);
  EXPECT_EQ(c.v.featureCount, -2);
  EXPECT_EQ(c.v.angleKind, 3) << "an angle: kept";
  EXPECT_EQ(c.v.anglePair[0], cone.face);
}

// A free text asks with the owner's words, then takes its plane answer from the owner's first
// tolerance of another type; with none the answers stay as asked for the free text; through its
// switch both are 1.
TEST_F(GenerationPhases, AFreeTextsPlaneAnswerComesFromTheOwnersOtherTolerance) {
  ASSERT_TRUE(fx::setPointedSetAnswer(host(), kTypeFreeText, 0));
  ASSERT_TRUE(fx::setPointedSetAnswer(host(), kTypeForm, 1));
  const Id alone = fx::addOwner(m(), kind::kSing, {box.faces[1]}, box.set);
  fx::addFreeText(m(), alone, 0, 1, "FIRST", false);
  const Id onlyTexts = fx::addFreeText(m(), alone, 1, 1, "SECOND", false);
  const Phases a = clean(onlyTexts);
  EXPECT_EQ(a.v.pointedSetAnswer, 0);
  EXPECT_EQ(a.v.planeAnswer, 0) << "no other tolerance: as asked for the free text";

  const Id mixed = fx::addOwner(m(), kind::kSing, {box.faces[2]}, box.set);
  const Id text = fx::addFreeText(m(), mixed, 0, 1, "NOTE", false);
  fx::addType2(m(), mixed, 0, 1, {0, 0}, {0.05});
  const Phases b = clean(text);
  EXPECT_EQ(b.v.pointedSetAnswer, 0);
  EXPECT_EQ(b.v.planeAnswer, 1) << "the type-2 record's answer";

  const Id switched = fx::addFreeText(m(), mixed, 1, 1, "ON", true);
  const Phases c = clean(switched);
  EXPECT_EQ(c.v.record.nInt, 2);
  EXPECT_EQ(c.v.pointedSetAnswer, 1);
  EXPECT_EQ(c.v.planeAnswer, 1);
}

// ---- datum family -------------------------------------------------------------------------

// A datum label of two characters or fewer is a short label with nothing forced; a longer one
// a plain text with mark 118, "SLAVPS" 0.0 and "UVUWTA" 2 while the generator works.
TEST_F(GenerationPhases, DatumLabelsShortAndLong) {
  const Id a = fx::addDatum(m(), box.owner, kBaseDatum, "A");
  const Phases shortLabel = clean(a);
  EXPECT_EQ(shortLabel.v.frameTextKind, gen::frame_text_kind::kShortLabel);
  EXPECT_EQ(textOf(shortLabel.v), "A");
  EXPECT_FALSE(shortLabel.v.mark118);
  EXPECT_EQ(writesFrom(shortLabel.phasesFrom), std::vector<fx::ParameterWrite>{});

  const Id owner = fx::addOwner(m(), kind::kSing, {box.faces[1]}, box.set);
  const Id abc = fx::addDatum(m(), owner, kBaseDatum, "ABC");
  double slavps = -1.0;
  std::int32_t uvuwta = -1;
  Hooks hooks;
  hooks.inside = [&](const gen::Generation&) {
    slavps = fx::parameter(m(), param::kSlavps)[0];
    uvuwta = fx::parameter(m(), param::kUvuwta)[0];
  };
  const Phases longLabel = clean(abc, hooks);
  EXPECT_EQ(longLabel.v.frameTextKind, gen::frame_text_kind::kPlainText);
  EXPECT_EQ(textOf(longLabel.v), "ABC");
  EXPECT_TRUE(longLabel.v.mark118);
  EXPECT_EQ(slavps, 0.0);
  EXPECT_EQ(uvuwta, 2);
  EXPECT_EQ(fx::parameter(m(), param::kSlavps)[0], 1.5) << "the context restored";
  EXPECT_EQ(fx::parameter(m(), param::kUvuwta)[0], 1);
}

// The datum family's other subtypes end the generation with nothing to draw and nothing forced.
TEST_F(GenerationPhases, OtherDatumSubtypesEndTheGeneration) {
  const Id unlabelled = fx::addOwner(m(), kind::kSing, {box.faces[1]}, box.set);
  const Id frames = fx::addOwner(m(), kind::kSing, {box.faces[2]}, box.set, 6);
  const struct {
    const char* what;
    Id satellite;
    std::int32_t subtype;
  } cases[] = {
      {"a datum without label", fx::addDatum(m(), unlabelled, kBaseDatum, ""), 2},
      {"a datum on a frame owner", fx::addDatum(m(), frames, kBaseDatum, "A"), 11},
      {"a datum of subtype 12", fx::addDatum(m(), box.owner, kDatumSubtype12, "B"), 12},
      {"a datum of subtype 13", fx::addDatum(m(), box.owner, kDatumSubtype13, "C"), 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Phases p = clean(c.satellite);
    EXPECT_EQ(p.v.record.subtype, c.subtype);
    EXPECT_TRUE(p.finished);
    EXPECT_EQ(p.v.frameTextKind, 0);
    EXPECT_EQ(p.v.textLength, 0);
    EXPECT_EQ(writesFrom(p.phasesFrom), std::vector<fx::ParameterWrite>{});
  }
}

// A datum target's text: the label, "_" when it ends in a digit, the target's number.
TEST_F(GenerationPhases, ADatumTargetsTextIsItsLabelAndNumber) {
  const struct {
    const char* what;
    const char* label;
    std::int32_t targets;
    const char* text;
  } cases[] = {
      {"a label ending in a digit", "A1", 3, "A1_3"},
      {"a label of letters", "ABC", 2, "ABC2"},
      {"no label", "", 1, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Id owner = fx::addOwner(m(), kind::kSing, {box.faces[1]}, box.set);
    fx::addDatum(m(), owner, kBaseDatum, c.label);
    Id target = 0;
    for (std::int32_t j = 1; j <= c.targets; ++j)
      target =
          fx::addDatumTarget(m(), owner, 111, j, m().create(minihost::model::type::kPoint, 1), {});
    const Phases p = clean(target);
    EXPECT_EQ(p.v.frameTextKind, gen::frame_text_kind::kDatumTarget);
    EXPECT_EQ(textOf(p.v), c.text);
    EXPECT_EQ(p.v.record.ints[2], c.targets);
  }
}

// A number of more than five digits comes back from the conversion as asterisks.
TEST_F(GenerationPhases, ATargetNumberOfSixDigitsShowsAsAsterisks) {
  fx::addDatum(m(), box.owner, kBaseDatum, "A");
  const Id target =
      fx::addDatumTarget(m(), box.owner, 111, 1, m().create(minihost::model::type::kPoint, 1), {});
  Hooks hooks;
  hooks.before = [](gen::Generation& g) { g.v.record.ints[2] = 123456; };
  const Phases p = clean(target, hooks);
  EXPECT_EQ(textOf(p.v), "A*****");
}

// A datum target applies through no PointedSet, so no angle supports are asked for it although
// its plane's code is that of planes at an angle.
TEST_F(GenerationPhases, ADatumTargetAsksForNoAngleSupports) {
  fx::addDatum(m(), box.owner, kBaseDatum, "A");
  const Id target =
      fx::addDatumTarget(m(), box.owner, 111, 1, m().create(minihost::model::type::kPoint, 1), {});
  const Phases p = clean(target);
  EXPECT_EQ(p.v.pointedSetAnswer, 0);
  EXPECT_EQ(p.v.featureCode, 220);
  EXPECT_EQ(p.v.angleCount, 0);
  EXPECT_EQ(textOf(p.v), "A1");
}

// The labels the preparation composes read back through the target reader: "A7", "ABC7",
// "A1_7" each give number 7.
TEST_F(GenerationPhases, ComposedTargetLabelsReadBackAsTheirNumber) {
  for (const char* label : {"A", "ABC", "A1"}) {
    SCOPED_TRACE(label);
    const Id owner = fx::addOwner(m(), kind::kSing, {box.faces[1]}, box.set);
    fx::addDatum(m(), owner, kBaseDatum, label);
    Id target = 0;
    for (std::int32_t j = 1; j <= 7; ++j)
      target =
          fx::addDatumTarget(m(), owner, 111, j, m().create(minihost::model::type::kPoint, 1), {});
    const Phases p = clean(target);
    EXPECT_EQ(textOf(p.v), std::string(label) + (label[1] == '1' ? "_7" : "7"));
    const Id shown = fx::addMainAnnotation(m(), owner, targetNumber(111, 7));
    ASSERT_TRUE(fx::setAnnotationText(m(), shown, textOf(p.v)));
    std::int32_t annotation = 0, number = 0, err = 0;
    EXPECT_EQ(t3grtgv(kModel, target, annotation, number, err), 0) << err;
    EXPECT_EQ(annotation, shown);
    EXPECT_EQ(number, 7);
  }
}

// A target on a plane renumbered: with its sweep, GenerationPhasesSweep.DatumLabelsAndTargets.

// ---- frames of types 2 and 4 ----------------------------------------------------------------

// SymbolNumbers by type and subtype (type 4 by symbol index), with the American rules.
struct SymbolCase {
  const char* what;
  std::int32_t type, subtype;
  std::string_view standard;
  Classification words;  // of the owner (type 2) or of its first element (type 4)
  std::vector<double> reals;
  std::int32_t symbol;
  bool thirdValue = false;
};
constexpr Classification kPlane{2, 1, 0, 220, 0, 0};
constexpr Classification kPlanes{2, 4, 0, 220, 0, 0};  // a composite of planes
const SymbolCase kSymbolCases[] = {
    {"type 2 subtype 1", 2, 1, fx::kIsoStandard, kPlane, {0.05}, 4},
    {"type 2 subtype 2", 2, 2, fx::kIsoStandard, kPlane, {0.05}, 3},
    {"type 2 subtype 3", 2, 3, fx::kIsoStandard, kPlane, {0.05}, 6},
    {"type 2 subtype 4", 2, 4, fx::kIsoStandard, kPlane, {0.05}, 5},
    {"type 2 subtype 5", 2, 5, fx::kIsoStandard, kPlane, {0.05}, 2},
    {"type 2 subtype 6", 2, 6, fx::kIsoStandard, kPlane, {0.05}, 1},
    {"type 2 subtype 7", 2, 7, fx::kIsoStandard, kPlane, {0.05}, 13},
    {"type 2 subtype 1 ASME composite of planes", 2, 1, fx::kAsmeStandard, kPlanes, {0.05}, 2},
    {"type 2 subtype 2 ANSI composite of planes", 2, 2, fx::kAnsiStandard, kPlanes, {0.05}, 1},
    {"type 2 subtype 1 ISO composite of planes", 2, 1, fx::kIsoStandard, kPlanes, {0.05}, 4},
    {"type 2 subtype 1 ASME one plane", 2, 1, fx::kAsmeStandard, kPlane, {0.05}, 4},
    {"type 2 subtype 3 ASME composite of planes", 2, 3, fx::kAsmeStandard, kPlanes, {0.05}, 6},
    {"type 4 subtype 1", 4, 1, fx::kIsoStandard, kPlane, {0.1}, 11},
    {"type 4 subtype 2", 4, 2, fx::kIsoStandard, kPlane, {0.1}, 12},
    {"type 4 subtype 3", 4, 3, fx::kIsoStandard, kPlane, {0.1}, 10},
    {"type 4 subtype 4", 4, 4, fx::kIsoStandard, kPlane, {0.1}, 13},
    {"type 4 subtype 5", 4, 5, fx::kIsoStandard, kPlane, {0.1}, 14},
    {"type 4 subtype 6", 4, 6, fx::kIsoStandard, kPlane, {0.1}, 15},
    {"type 4 subtype 7", 4, 7, fx::kIsoStandard, kPlane, {0.1}, 2},
    {"type 4 subtype 8", 4, 8, fx::kIsoStandard, kPlane, {0.1}, 1},
    {"type 4 subtype 9", 4, 9, fx::kIsoStandard, kPlane, {0.1}, 20},
    {"type 4 subtype 10", 4, 10, fx::kIsoStandard, kPlane, {0.1}, 21},
    {"type 4 subtype 4 ANSI one plane three reals",
     4,
     4,
     fx::kAnsiStandard,
     kPlane,
     {0.1, 0.2, 0.3},
     1,
     true},
    {"type 4 subtype 4 ASME composite of planes", 4, 4, fx::kAsmeStandard, kPlanes, {0.1}, 1},
    {"type 4 subtype 4 ISO three reals", 4, 4, fx::kIsoStandard, kPlane, {0.1, 0.2, 0.3}, 13},
    {"type 4 subtype 4 ANSI one cylinder",
     4,
     4,
     fx::kAnsiStandard,
     {3, 1, 0, 330, 0, 1},
     {0.1},
     13},
    {"type 4 subtype 4 ANSI composite of planes three reals",
     4,
     4,
     fx::kAnsiStandard,
     kPlanes,
     {0.1, 0.2, 0.3},
     1},
    {"type 4 subtype 7 three reals", 4, 7, fx::kIsoStandard, kPlane, {0.1, 0.2, 0.3}, 2, true},
    {"type 4 subtype 8 three reals", 4, 8, fx::kIsoStandard, kPlane, {0.1, 0.2, 0.3}, 1, true},
    {"type 4 subtype 7 two reals", 4, 7, fx::kIsoStandard, kPlane, {0.1, 0.2}, 2},
};

class Symbols : public GenerationPhases, public ::testing::WithParamInterface<SymbolCase> {};

TEST_P(Symbols, ByTypeSubtypeAndStandard) {
  const SymbolCase& c = GetParam();
  standard(c.standard);
  Id tolerance = 0;
  if (c.type == kTypeForm) {
    tolerance = fx::addType2(m(), classified(box.top, c.words), 0, c.subtype, {0, 0}, c.reals);
  } else {
    const Id face = box.faces[1];
    ASSERT_TRUE(m().setClassification(face, c.words));
    const Id owner = fx::addOwner(m(), kind::kSing, {face}, box.set);
    tolerance = fx::addType4(m(), owner, 0, c.subtype, {0, 0}, c.reals);
  }
  const Phases p = clean(tolerance);
  EXPECT_EQ(p.v.frameTextKind, gen::frame_text_kind::kToleranceFrame);
  EXPECT_EQ(p.v.symbolNumber, c.symbol);
  EXPECT_EQ(p.v.thirdValue, c.thirdValue);
  EXPECT_EQ(p.groupingWord, c.thirdValue ? 0 : 1);
  EXPECT_EQ(p.v.dimensionKind, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Symbols, ::testing::ValuesIn(kSymbolCases), ByWhat{});

// Subtype 8 on a curve takes symbol index 7 when the option word asks for it.
TEST_F(GenerationPhases, ASubtype8OnACurveTakesTheSymbolOfIndex7) {
  const struct {
    const char* what;
    std::int32_t option, curve;
    std::int32_t index, symbol;
  } cases[] = {
      {"a curve with option 1", 1, 1, 7, 2},
      {"a curve with option 0", 0, 1, 8, 1},
      {"no curve with option 1", 1, 0, 8, 1},
  };
  const Id face = box.faces[1];
  const Id owner = fx::addOwner(m(), kind::kSing, {face}, box.set);
  const Id location = fx::addType4(m(), owner, 0, 8, {0, 0}, {0.1});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host().optionWord = c.option;
    ASSERT_TRUE(fx::setCurveSupport(m(), face, c.curve));
    const Phases p = clean(location);
    EXPECT_EQ(p.v.symbolIndex, c.index);
    EXPECT_EQ(p.v.symbolNumber, c.symbol);
  }
}

// The third value of a subtype 7 or 8 is shown with at most three integers only.
TEST_F(GenerationPhases, AThirdValueWithFourIntegersIsNotShown) {
  const Id owner = fx::addOwner(m(), kind::kSing, {box.faces[1]}, box.set);
  const Id fourInts = fx::addType4(m(), owner, 0, 7, {0, 0, 0, 0}, {0.1, 0.2, 0.3});
  const Phases p = clean(fourInts);
  EXPECT_EQ(p.v.record.nInt, 4);
  EXPECT_FALSE(p.v.thirdValue);
  EXPECT_EQ(p.groupingWord, 1);
}

// ---- size tolerances ----------------------------------------------------------------------

// The DimensionKind, row by row: the first that holds.
struct DimensionCase {
  const char* what;
  std::int32_t subtype;
  std::int32_t refined;  // a pattern's refined class (0: a single cylinder)
  bool onTtrs;
  std::int32_t dimensionKind;
};
const DimensionCase kDimensionCases[] = {
    {"class 31", 1, 31, false, 3},  {"class 31 before subtype 5", 5, 31, false, 3},
    {"class 30", 1, 30, false, 1},  {"class 30 before subtype 2", 2, 30, false, 1},
    {"class 32", 1, 32, false, 4},  {"class 32 before subtype 5", 5, 32, false, 4},
    {"subtype 2", 2, 0, false, 3},  {"subtype 2 before a TTRS", 2, 0, true, 3},
    {"subtype 5", 5, 0, false, 15}, {"subtype 5 before a TTRS", 5, 0, true, 15},
    {"a TTRS", 1, 0, true, 1},      {"class 33 falls through", 1, 33, false, 4},
    {"otherwise", 1, 0, false, 4},  {"subtype 3 otherwise", 3, 0, false, 4},
};

class DimensionKinds : public GenerationPhases,
                       public ::testing::WithParamInterface<DimensionCase> {};

TEST_P(DimensionKinds, RowByRow) {
  const DimensionCase& c = GetParam();
  const fx::HolePart hole = fx::addHolePart(host());
  Id owner = hole.holeOwner;
  if (c.onTtrs) owner = hole.ttrs;
  if (c.refined != 0) {
    owner =
        classified(box.top, {.featureClass = 3, .featureCase = 3, .featureCode = 330, .count = 1});
    const bool related = c.refined == 30 || c.refined == 31;
    const bool planar = c.refined == 30 || c.refined == 33;
    const Id other = planar ? box.faces[1] : hole.holeFace;
    if (related) {
      m().find(owner)->sibling().answers.relatedElement[owner] = other;
    } else {
      ASSERT_TRUE(m().setComponents(owner, 1, {other}));
    }
  }
  const Phases p = clean(fx::addSize(m(), owner, 0, c.subtype, {}, 0.1, -0.1));
  EXPECT_EQ(p.v.featureClass, c.refined != 0 ? c.refined : 1);
  EXPECT_EQ(p.v.dimensionKind, c.dimensionKind);
  EXPECT_EQ(p.v.frameTextKind, 0);
  EXPECT_EQ(p.v.symbolNumber, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DimensionKinds, ::testing::ValuesIn(kDimensionCases), ByWhat{});

// A thread has "SPROSU" value 5 at 1 while it is drawn; every size "UFTOLE" 1; both back after.
TEST_F(GenerationPhases, AThreadForcesItsProjectionValueAndEverySizeItsToleranceMode) {
  const fx::HolePart hole = fx::addHolePart(host());
  const struct {
    const char* what;
    Id tolerance;
    std::int32_t sprosu5;
  } cases[] = {
      {"a thread", fx::addThread(m(), hole.holeOwner, 0, 1, "6H", 1.5), 1},
      {"a size", fx::addSize(m(), hole.holeOwner, 1, 1, {}, 0.1, -0.1), 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<std::int32_t, 22> sprosu{};
    std::int32_t uftole = -1;
    Hooks hooks;
    bool saved = false;
    hooks.inside = [&](const gen::Generation& g) {
      sprosu = fx::parameter(m(), param::kSprosu);
      uftole = fx::parameter(m(), param::kUftole)[0];
      saved = g.context.saved();
    };
    const Phases p = clean(c.tolerance, hooks);
    EXPECT_EQ(callsFrom(p.phasesFrom, "gyusec"), 1) << "saved again, into the same areas";
    EXPECT_EQ(sprosu[4], c.sprosu5);
    EXPECT_EQ(sprosu[5], 16) << "the others as they were";
    EXPECT_EQ(uftole, 1);
    EXPECT_EQ(fx::parameter(m(), param::kSprosu)[4], 15);
    EXPECT_EQ(fx::parameter(m(), param::kUftole)[0], 0);
    EXPECT_TRUE(saved);
  }
}

// The values the precision is made for: halved for a size given with record integer 2 = 1 but
// of subtype 2 or 5, as they are otherwise.
TEST_F(GenerationPhases, ThePrecisionIsMadeForTheValuesHalvedWhenSymmetric) {
  const fx::HolePart hole = fx::addHolePart(host());
  // 0.001 has three decimals, halved four: "UVAPRE" value 1 tells them apart. (Subtype 2 is
  // an angle, whose precision is another value.)
  const struct {
    const char* what;
    std::int32_t subtype;
    std::vector<std::int32_t> ints;  // after the subtype
    double precision;
  } halving[] = {
      {"halved: 0.001 gives 0.0005", 1, {0, 1}, 0.0001},
      {"subtype 3 halved", 3, {0, 1}, 0.0001},
      {"record integer 2 of 0", 1, {0, 0}, 0.001},
      {"a single integer", 1, {0}, 0.001},
      {"subtype 5", 5, {0, 1}, 0.001},
  };
  for (std::size_t i = 0; i < std::size(halving); ++i) {
    const auto& c = halving[i];
    SCOPED_TRACE(c.what);
    const Id size = fx::addSize(m(), hole.holeOwner, static_cast<std::int32_t>(i), c.subtype,
                                c.ints, 0.001, -0.001);
    double uvapre = -1.0;
    Hooks hooks;
    hooks.inside = [&](const gen::Generation&) { uvapre = fx::parameter(m(), param::kUvapre)[0]; };
    clean(size, hooks);
    EXPECT_DOUBLE_EQ(uvapre, c.precision);
    EXPECT_EQ(fx::parameter(m(), param::kUvapre)[0], 0.01) << "the context restored";
  }
}

// No length format suits the model unit: 18158 is kept and the work goes on; any other failure
// of the format or of the precision gives 18105.
TEST_F(GenerationPhases, TheNumberFormatsFailuresAreKeptOrGive18105) {
  const fx::HolePart hole = fx::addHolePart(host());
  const Id size = fx::addSize(m(), hole.holeOwner, 0, 1, {}, 0.1, -0.1);
  {
    SCOPED_TRACE("no format suits an inch model");
    m().unit = 25.4;
    fx::NumberFormat inch = fx::numberFormat(fx::kInchFormat);
    inch.unit = 1;
    fx::putEntry(m(), fx::kNumberFormats, fx::formatEntry(inch));
    const std::size_t start = log().calls().size();
    const Phases p = clean(size);
    EXPECT_EQ(p.v.keptCode, kNoFormat);
    EXPECT_EQ(p.v.dimensionKind, 4) << "the work went on";
    // The code is forgotten where it is kept; the next host call failing replaces it.
    std::map<std::string, std::int32_t> seen;
    std::string next;
    bool forgiven = false;
    for (std::size_t i = start; i < log().calls().size() && next.empty(); ++i) {
      const std::string& service = log().calls()[i].service;
      ++seen[service];
      if (forgiven) next = service;
      forgiven = forgiven || service == "guedis";
    }
    ASSERT_TRUE(forgiven) << "guedis";
    ASSERT_FALSE(next.empty()) << "a call after the kept code";
    host().faults().failCall(next, seen[next], 9999);
    const Phases later = run(size);
    EXPECT_EQ(later.status, 1) << next;
    EXPECT_NE(later.err, kNoFormat) << next;
    EXPECT_NE(later.err, 0) << next;
    host().faults().clear();
    m().unit = 1.0;
  }
  {
    SCOPED_TRACE("the format fails");
    markLedger();
    host().faults().failCall("giruni", 1, 9999);
    const Phases p = run(size);
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, kNoAnchor);
    expectBalanced();
    host().faults().clear();
  }
  {
    SCOPED_TRACE("the precision fails: an angle format of unit code 6");
    fx::setParameter(m(), param::kUnmfaf, {fx::kMetricFormat, fx::kUnitCode6Format, 1, 1});
    markLedger();
    const Phases p = run(fx::addSize(m(), hole.holeOwner, 1, 2, {}, 0.1, -0.1));
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, kNoAnchor);
    expectBalanced();
  }
}

// ---- free texts ---------------------------------------------------------------------------

// A free text's text: its record's texts end to end, as long as its first integer within 132
// and the texts it has; "SLAVPS" 0.0 and "UVUWTA" 2 while the generator works.
TEST_F(GenerationPhases, AFreeTextIsItsTextsLaidEndToEnd) {
  const std::string full(132, 'x');
  const struct {
    const char* what;
    std::string text;
    std::int32_t length;  // given in its place (-2: as stored)
    std::string shown;
  } cases[] = {
      {"seventeen characters from three pieces", "ABCDEFGHIJKLMNOPQ", -2, "ABCDEFGHIJKLMNOPQ"},
      {"132 characters", full, -2, full},
      {"a length beyond its texts", "ABCDEFGHIJ", 40, "ABCDEFGHIJ      "},
      {"a length beyond 132", full, 200, full},
      {"a length below 0", "ABC", -1, ""},
  };
  std::int32_t k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Id text = fx::addFreeText(m(), box.owner, k++, 1, c.text, false);
    double slavps = -1.0;
    std::int32_t uvuwta = -1;
    Hooks hooks;
    if (c.length != -2) hooks.before = [&c](gen::Generation& g) { g.v.record.ints[0] = c.length; };
    hooks.inside = [&](const gen::Generation&) {
      slavps = fx::parameter(m(), param::kSlavps)[0];
      uvuwta = fx::parameter(m(), param::kUvuwta)[0];
    };
    const Phases p = clean(text, hooks);
    EXPECT_EQ(p.v.frameTextKind, gen::frame_text_kind::kPlainText);
    EXPECT_EQ(p.v.textLength, static_cast<std::int32_t>(c.shown.size()));
    EXPECT_EQ(textOf(p.v), c.shown);
    EXPECT_EQ(slavps, 0.0);
    EXPECT_EQ(uvuwta, 2);
  }
}

// A free text with a name record gets its coordinate notes, which the sibling keeps on the
// tolerance (record 150); the two line stacks go with the generator's frame. A name that makes
// no note hands nothing to the sibling.
TEST_F(GenerationPhases, AFreeTextsCoordinateNotesGoToTheSibling) {
  const Id point = m().create(1, 1);
  ASSERT_TRUE(m().setGeometry(point, {1.5, -2.25, 7}));
  const Id owner = fx::addOwner(m(), kind::kSing, {point});
  const struct {
    const char* what;
    std::string_view name;
    std::vector<std::string> lines;
  } cases[] = {
      {"a note of two values", "P$XY3", {"P", "X= 1,5 ", "Y=-2,25"}},
      {"a name that makes no note", "P$XYZ", {}},
  };
  std::int32_t k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Id text = fx::addFreeText(m(), owner, k++, 1, c.name, false);
    ASSERT_TRUE(fx::writeNameRecord(m(), text, 1, c.name, "", "", 0));
    const Phases p = clean(text);
    EXPECT_EQ(fx::freeTextLines(m(), text), c.lines);
    EXPECT_EQ(callsFrom(p.phasesFrom, "t3gwtx1"), c.lines.empty() ? 0 : 1);
    EXPECT_EQ(textOf(p.v), c.name);
  }
}

// A failure within the notes leaves their stacks with the generator's frame, which frees them.
TEST_F(GenerationPhases, TheNotesStacksGoWithTheGeneratorsFrameWhenTheyFail) {
  const Id point = m().create(1, 1);
  ASSERT_TRUE(m().setGeometry(point, {1.5, -2.25, 7}));
  const Id text =
      fx::addFreeText(m(), fx::addOwner(m(), kind::kSing, {point}), 0, 1, "P$XY3", false);
  ASSERT_TRUE(fx::writeNameRecord(m(), text, 1, "P$XY3", "", "", 0));
  host().faults().failCall("guspus", 3, 9999);
  markLedger();
  const Phases p = run(text);
  host().faults().clear();
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.err, kInternal);
  expectBalanced();
  EXPECT_EQ(fx::freeTextLines(m(), text), std::vector<std::string>{});
}

// The font a free text's name record names is the drafting text's font ("UGRPRG") while the
// generator works, when the host has it; a font it lacks, or none, forces nothing.
TEST_F(GenerationPhases, AFreeTextsFontIsForcedWhenTheHostHasIt) {
  ASSERT_TRUE(fx::addFont(m(), "MYFONT", 17));
  const struct {
    const char* what;
    std::string_view font;
    std::int32_t ugrprg;  // while drawn
  } cases[] = {
      {"a font the host has", "MYFONT", 17},
      {"a font it lacks", "NOFONT", 3},
      {"no font", "", 3},
  };
  std::int32_t k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Id text = fx::addFreeText(m(), box.owner, k++, 1, "TEXT", false);
    // A first number of 0: no name, so no coordinate notes.
    ASSERT_TRUE(fx::writeNameRecord(m(), text, 0, "", "", c.font, 0));
    std::int32_t ugrprg = -1;
    Hooks hooks;
    hooks.inside = [&](const gen::Generation&) { ugrprg = fx::parameter(m(), param::kUgrprg)[0]; };
    const Phases p = clean(text, hooks);
    EXPECT_EQ(ugrprg, c.ugrprg);
    EXPECT_EQ(fx::parameter(m(), param::kUgrprg)[0], 3) << "the context restored";
    EXPECT_EQ(writesFrom(p.phasesFrom, "UGRPRG").size(), c.ugrprg == 3 ? 0u : 1u);
  }
}

// ---- label triples and other types --------------------------------------------------------

// Eight triples of three texts, the third's first four characters; a blank one has length 0;
// the count is that of the record within 0..8.
TEST_F(GenerationPhases, LabelTriples) {
  const std::vector<std::string_view> labels{"ABCDEFGH", "IJKLMNOP", "QRSTUVWX", "",    "",
                                             "",         "X",        "",         "YZ12"};
  const struct {
    const char* what;
    std::int32_t value;
    std::int32_t count;
  } cases[] = {{"two", 2, 2}, {"nine", 9, 8}, {"below 0", -1, 0}};
  std::int32_t c = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const Phases p = clean(fx::addLabelSet(m(), box.owner, c++, 1, k.value, labels));
    EXPECT_EQ(p.v.frameTextKind, gen::frame_text_kind::kLabelTriples);
    EXPECT_EQ(p.v.labels.count, k.count);
    EXPECT_EQ(p.v.labels.texts[0].view(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(p.v.labels.lengths[0], 20);
    EXPECT_EQ(p.v.labels.lengths[1], 0);
    EXPECT_EQ(p.v.labels.texts[2].view(), "X               YZ12");
    EXPECT_EQ(p.v.labels.lengths[2], 20);
    for (std::size_t i = 3; i < 8; ++i) EXPECT_EQ(p.v.labels.lengths[i], 0) << i;
  }
}

// A record type outside 1..6 fails with 18100 and the generator's text.
TEST_F(GenerationPhases, ATypeOutsideTheSixFailsWithTheInternalError) {
  const Id form = fx::addType2(m(), box.owner, 0, 1, {0, 0}, {0.05});
  for (const std::int32_t type : {7, 0}) {
    SCOPED_TRACE(type);
    Hooks hooks;
    hooks.before = [type](gen::Generation& g) { g.v.record.type = type; };
    markLedger();
    const Phases p = run(form, hooks);
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, kInternal);
    EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
    expectBalanced();
  }
}

// ---- fault sweeps -------------------------------------------------------------------------

// The host calls the phases make themselves, each failure of which takes the mapped road.
const std::set<std::string, std::less<>> kOwnCalls = {
    "girtps", "gt3rps",  "gusinf",  "gusrea",  "gusend", "gt3rc1", "gt3rcl",
    "gt3rcs", "t3gqceg", "t3gxstp", "gyrcpn",  "gymcpn", "gumchn", "crcind",
    "crcsup", "gt3rnoa", "t3gwtx1", "t3gqcrv", "gybxfd"};

// Who made a failed call of a run: the generator's frame itself before the phases (the body's
// steps the test runs) or at its exit, the phases, one of the light routines that run in the
// generator's frame (the number format and precision, from their first call on; the target
// numbering, from its gt3xsa to the label's gumchn), or a routine with a frame of its own.
enum class Caller : std::uint8_t { Body, Phases, NumberFormat, Numbering, Nested };

Caller callerOf(const std::vector<LoggedCall>& calls, std::size_t from, const FaultPoint& point) {
  int depth = 0;
  std::int32_t seen = 0;
  bool phases = false;
  Caller light = Caller::Phases;
  for (std::size_t i = from; i < calls.size(); ++i) {
    const std::string& service = calls[i].service;
    if (service == "giuope") ++depth;
    const bool own = depth == 1;
    if (own && (service == "gyurec" || service == "gumchn")) light = Caller::Phases;
    if (own && service == "gyurec") phases = false;
    // t3gufor begins with giruni, t3gupre with gylin2, t3grtgu with gt3xsa.
    if (own && phases && (service == "giruni" || service == "gylin2")) light = Caller::NumberFormat;
    if (own && phases && service == "gt3xsa") light = Caller::Numbering;
    if (service == point.service && ++seen == point.k) {
      if (!own) return Caller::Nested;
      return phases ? light : Caller::Body;
    }
    // The body's last step saves the context.
    if (own && service == "gyusec") phases = true;
    if (service == "giuclo") --depth;
  }
  return Caller::Body;
}

class GenerationPhasesSweep : public GenerationPhases {
 protected:
  // Both phases swept inside the generator's frame on `tolerance`, with `code` injected: the
  // context's save passes its code, the number format's and precision's failures give 18105, the
  // target numbering's 18100 (it maps them itself), and the phases' own calls the mapped road
  // (5792: 18105).
  void sweep(Id tolerance, std::int32_t code, const Hooks& hooks = {}) {
    SCOPED_TRACE(tolerance);
    // The calls a clean run makes after the sibling kept the coordinate notes: a run failed at
    // one of them keeps them.
    std::set<std::pair<std::string, std::int32_t>> afterNotes;
    {
      const std::size_t start = log().calls().size();
      std::int32_t err = 0;
      (void)runPhases(host(), tolerance, err, 0, hooks);
      std::map<std::string, std::int32_t> seen;
      bool kept = false;
      for (std::size_t i = start; i < log().calls().size(); ++i) {
        const std::string& service = log().calls()[i].service;
        const std::int32_t k = ++seen[service];
        if (kept) afterNotes.insert({service, k});
        kept = kept || service == "t3gwtx1";
      }
      if (sweepReset) sweepReset();
    }
    std::size_t from = 0;
    Phases last;
    Sweep s{.routine = "gt3wgd",
            .call =
                [&](std::int32_t& err) {
                  from = log().calls().size();
                  last = runPhases(host(), tolerance, err, 0, hooks);
                  return last.status;
                },
            .check =
                [&](const FaultPoint& point, int status, std::int32_t err) {
                  if (status == 0) return;
                  const Caller caller = callerOf(log().calls(), from, point);
                  if (point.service == "gyusec") {
                    EXPECT_EQ(err, code) << point << ": passed";
                  } else if (caller == Caller::NumberFormat) {
                    EXPECT_EQ(err, kNoAnchor) << point;
                  } else if (caller == Caller::Numbering) {
                    EXPECT_EQ(err, kInternal) << point << ": mapped by t3grtgu, then again";
                  } else if (caller == Caller::Phases && kOwnCalls.count(point.service) != 0) {
                    EXPECT_EQ(err, code == host_code::kLeaderConflict ? kNoAnchor : kInternal)
                        << point;
                  }
                },
            .code = code,
            .reset = sweepReset,
            .writes = !afterNotes.empty(),
            .keeps =
                [&](const FaultPoint& point) {
                  return afterNotes.count({point.service, point.k}) != 0;
                }};
    sweepFaults(host(), s);
  }
  // Puts the model back between runs (null: nothing to put back).
  std::function<void()> sweepReset;

  void sweepBoth(Id tolerance, const Hooks& hooks = {}) {
    sweep(tolerance, 9999, hooks);
    sweep(tolerance, host_code::kLeaderConflict, hooks);
  }
};

TEST_F(GenerationPhasesSweep, FramesOfTypes2And4) {
  const fx::PlanarHostFace face = fx::addPlanarHostFace(host());
  sweepBoth(fx::addType2(m(), face.owner, 0, 1, {0, 0}, {0.05}));
  host().optionWord = 1;
  const Id curve = fx::addOwner(m(), kind::kSing, {box.faces[1]}, box.set);
  ASSERT_TRUE(fx::setCurveSupport(m(), box.faces[1], 1));
  sweepBoth(fx::addType4(m(), curve, 0, 8, {0, 0}, {0.1, 0.2, 0.3}));
}

TEST_F(GenerationPhasesSweep, SizesWithTheNumberFormatAndPrecision) {
  const fx::HolePart hole = fx::addHolePart(host());
  sweepBoth(fx::addThread(m(), hole.holeOwner, 0, 1, "6H", 1.5));
  sweepBoth(fx::addSize(m(), hole.ttrs, 0, 1, {0, 1}, 0.2, -0.2));
}

TEST_F(GenerationPhasesSweep, PatternsAndComposites) {
  const fx::HolePart hole = fx::addHolePart(host());
  const Id components =
      classified(box.top, {.featureClass = 3, .featureCase = 3, .featureCode = 330, .count = 1});
  ASSERT_TRUE(m().setComponents(components, 1, {box.faces[1]}));
  sweepBoth(fx::addSize(m(), components, 0, 2, {}, 0.1, -0.1));
  const Id related = classified(
      box.faces[1], {.featureClass = 2, .featureCase = 3, .featureCode = 330, .count = 1});
  m().find(related)->sibling().answers.relatedElement[related] = hole.holeFace;
  sweepBoth(fx::addType2(m(), related, 0, 1, {0, 0}, {0.05}));
  const Id composite = fx::addOwner(m(), kind::kSing, {hole.holeFace, hole.sideFace}, hole.set);
  ASSERT_TRUE(m().setClassification(
      composite, {.featureClass = 3, .featureCase = 4, .featureCode = 330, .count = 0}));
  sweepBoth(fx::addType2(m(), composite, 0, 1, {0, 0}, {0.05}));
}

TEST_F(GenerationPhasesSweep, FreeTextsAndLabelTriples) {
  ASSERT_TRUE(fx::setPointedSetAnswer(host(), kTypeFreeText, 0));
  const Id owner = fx::addOwner(m(), kind::kSing, {box.faces[1]}, box.set);
  fx::addFreeText(m(), owner, 0, 1, "FIRST", false);
  const Id text = fx::addFreeText(m(), owner, 1, 1, "ABCDEFGHIJKLMNOPQ", false);
  fx::addType2(m(), owner, 0, 1, {0, 0}, {0.05});
  sweepBoth(text);
  ASSERT_TRUE(fx::addFont(m(), "MYFONT", 17));
  const Id font = fx::addFreeText(m(), owner, 2, 1, "FONT", false);
  ASSERT_TRUE(fx::writeNameRecord(m(), font, 0, "", "", "MYFONT", 0));
  sweepBoth(font);
  sweepBoth(fx::addLabelSet(m(), box.owner, 0, 1, 2, {"ABCDEFGH", "IJ"}));

  const Id point = m().create(1, 1);
  ASSERT_TRUE(m().setGeometry(point, {1.5, -2.25, 7}));
  const Id noted =
      fx::addFreeText(m(), fx::addOwner(m(), kind::kSing, {point}), 0, 1, "P$XY3", false);
  ASSERT_TRUE(fx::writeNameRecord(m(), noted, 1, "P$XY3", "", "", 0));
  sweepReset = [&] { m().removeRecord(noted, kFreeTextLines); };
  sweepBoth(noted);
}

// A long datum label swept. On a planar feature a target is renumbered within its datum
// position (in the default placement with mode word 1): the second datum's first target is 4,
// and the phases are swept on it; on a feature of another kind it keeps its number.
TEST_F(GenerationPhasesSweep, DatumLabelsAndTargets) {
  sweepBoth(fx::addDatum(m(), box.owner, kBaseDatum, "ABC"));
  host().optionWord = 1;
  std::vector<Id> owners;
  for (std::size_t k = 1; k < 3; ++k) {
    const Id o = fx::addOwner(m(), kind::kSing, {box.faces[k]}, box.set, 2);
    m().setOwningSet(o, box.set);
    owners.push_back(o);
  }
  fx::addDatum(m(), owners[0], kBaseDatum, "B");
  fx::addDatumTarget(m(), owners[0], 111, 1, m().create(minihost::model::type::kPoint, 1), {});
  fx::addDatum(m(), owners[1], kBaseDatum, "A1");
  const Id target =
      fx::addDatumTarget(m(), owners[1], 111, 1, m().create(minihost::model::type::kPoint, 1), {});
  const Phases planar = clean(target);
  EXPECT_EQ(planar.v.featureKind, 2);
  EXPECT_EQ(planar.v.record.ints[2], 4) << "the number t3grtgu gave";
  EXPECT_EQ(textOf(planar.v), "A1_4");
  sweepBoth(target);

  ASSERT_TRUE(m().setClassification(
      owners[1], {.featureClass = 3, .featureCase = 1, .featureCode = 330, .count = 1}));
  const Phases other = clean(target);
  EXPECT_EQ(other.v.record.ints[2], 1);
  EXPECT_EQ(textOf(other.v), "A1_1");
}

}  // namespace
}  // namespace gdt::test
