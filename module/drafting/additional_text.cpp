// The additional text under a frame: created (t3gwatx) or rewritten and placed again (t3gwat1).
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "annotation_geometry/annotation_kind.hpp"
#include "annotation_geometry/extent_boxes.hpp"
#include "definition/journal.hpp"
#include "drafting/drafting.hpp"
#include "drafting/parameters.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/drafting_parameters.hpp"
#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/stubs.hpp"
#include "records/pointed_set.hpp"

namespace gdt {

namespace {

using extent::ExtentBox;
using extent::Point2;
using frame::Frame;
using frame::Spec;
using frame::spec;

// The text kinds a frame's additional text is made for; any other kind shows the count of
// surfaces as kind 21 does, placed as kind 10.
constexpr std::int32_t kKindCount = 10;       // "3 X"
constexpr std::int32_t kKindCommonZone = 20;  // "COMMON ZONE"
constexpr std::int32_t kKindSurfaces = 21;    // "4 SURFACES", below the frame

constexpr std::string_view kTimes = " X";
constexpr std::string_view kSurfaces = " SURFACES";
constexpr std::string_view kCommonZone = "COMMON ZONE";
constexpr std::string_view kCommonZoneRegional = "ZONE COMMUNE";
// The declaration that selects the regional wording: the name in 32, then 32 blanks.
constexpr std::string_view kRegionalWording = "ZORDRAW.VXR.QOX.SPECIFICITIES";
constexpr std::int32_t kDeclarationKey = 64;

constexpr std::int32_t kTextLength = 80;
constexpr std::int32_t kNumberWidth = 20;
constexpr std::int32_t kIntegerFormat = 103;  // bcnv: an integer, left-aligned

// What gyratp gives of a frame that can carry an additional text: a main annotation, of none of
// the kinds that never carry one.
constexpr std::int32_t kSubtypeMain = 1;
constexpr std::int32_t kKindNoFrame = 12;
constexpr bool carriesNoText(std::int32_t kind) {
  return annotation::markable(kind) || kind == kKindNoFrame;
}

// The text creation mode forced while the text is written.
constexpr std::int32_t kTextCreationMode = 2;

// The texts are made as plain texts: frame text kind 1, in blocks (1, 3, 1) for a 3D text and
// (4, 3, 1) for a drafting-view text, with position flags (1, 1) at the origin.
constexpr std::int32_t kPlainText = 1;
constexpr std::array<std::int32_t, 3> kBlock3d = {1, 3, 1};
constexpr std::array<std::int32_t, 3> kBlockView = {4, 3, 1};
constexpr std::array<std::int32_t, 2> kPositionFlags = {1, 1};
constexpr std::int32_t kFontLength = 16, kLabelLength = 20;
constexpr std::int32_t kViewOfElement = 1;
constexpr std::int32_t kTextCategory = 1;  // t3gmcsz scales a text
constexpr std::int32_t kFullSize = 100;    // percent
constexpr std::int32_t kMoveInView = 2;    // gymtpo: by an offset in view coordinates

// The text of `textKind` for count `n`, and its length.
int compose(Frame& f, std::int32_t textKind, std::int32_t n, Text80& text, std::int32_t& length) {
  if (textKind == kKindCommonZone) {
    const FixedText<kDeclarationKey> key(kRegionalWording);
    std::int32_t regional = 0;
    t3gqdec(key, regional);
    const std::string_view words = regional != 0 ? kCommonZoneRegional : kCommonZone;
    text.assign(words);
    length = static_cast<std::int32_t>(words.size());
    return kGoOn;
  }
  const double value = n;
  const std::int32_t format = kIntegerFormat, width = kNumberWidth, decimals = 0;
  bcnv(value, Text{text.chars, kNumberWidth}, format, width, decimals);
  std::int32_t digits = 0;
  if (crcsup(TextIn{text.chars, kNumberWidth}, width, digits, f.status)) return kFailed;
  digits = std::clamp(digits, 0, kNumberWidth);
  const std::string_view suffix = textKind == kKindCount ? kTimes : kSurfaces;
  std::fill(text.chars + digits, text.chars + kTextLength, ' ');
  std::copy(suffix.begin(), suffix.end(), text.chars + digits);
  length = digits + static_cast<std::int32_t>(suffix.size());
  return kGoOn;
}

// Whether frame `a` is to get an additional text: a main annotation of a kind that carries one
// (kinds 9 and 15 marked 118 count as frames), not a frame under an American standard, without
// a secondary annotation, and leading its group when it is in one.
int qualifies(Frame& f, const Model& model, Element a, bool& yes) {
  yes = false;
  std::int32_t type = 0, subtype = 0, presentation = 0, kind = 0, w5 = 0, w6 = 0, w7 = 0;
  if (gyratp(model, a, type, subtype, presentation, kind, w5, w6, w7, f.status)) return kFailed;
  std::int32_t counted = 0;
  if (annotation::countedKind(model, a, kind, counted, f.status)) return kFailed;
  if (subtype != kSubtypeMain || carriesNoText(counted)) return kGoOn;
  if (counted == annotation::kKindFrame) {
    std::array<Text16, 1> standard;
    if (drafting::read(model, drafting::param::kUnmstd, standard, f.status)) return kFailed;
    if (drafting::americanStandard(standard[0].view())) return kGoOn;
  }
  const std::int32_t cls = rel::kLinkAdditionalText, first = 0, one = 1;
  Element secondary = 0;
  LinkId link = 0;
  if (t3grcsa(model, a, cls, first, one, &secondary, &link, f.status)) return kFailed;
  if (secondary != 0) return kGoOn;
  std::int32_t leads = 0, count = 0, how = 0;
  Handle members = 0;
  if (records::heldList(f, members,
                        [&] { return gt3rgp(model, a, leads, count, members, how, f.status); }))
    return kFailed;
  const bool grouped = members != 0;
  if (f.release(members)) return kFailed;
  yes = !grouped || leads != 0;
  return kGoOn;
}

// The offset that puts the text against the frame: for kind 21 the text's c2 on the frame's c1,
// for every other kind the text's c1 on the frame's c2.
int placement(Frame& f, const Model& model, Element a, Element text, std::int32_t textKind,
              Point2& d) {
  ExtentBox frameBox, textBox;
  if (gt3enc1(model, a, frameBox.data(), f.status)) return kFailed;
  if (gt3enc1(model, text, textBox.data(), f.status)) return kFailed;
  d = textKind == kKindSurfaces ? extent::minus(frameBox.corner(1), textBox.corner(2))
                                : extent::minus(frameBox.corner(2), textBox.corner(1));
  return kGoOn;
}

// What the call is given: the feature, the frame, the text kind and count, and for t3gwat1 the
// text to rewrite.
struct Request {
  Model model;
  Element feature;
  Element frame;
  std::int32_t textKind;
  std::int32_t n;
  Element given;  // t3gwat1's text; 0 for t3gwatx
};

// The body of both entries: mode 0 (made not null) creates, groups, marks and links a new text
// and takes it all back when it fails; mode 1 rewrites and places `given` again, keeping what it
// did before a failure.
int additionalText(Spec sp, const Request& r, std::int32_t* made, std::int32_t& err) {
  drafting::ContextBracket context(r.model);
  Frame f(sp, err);
  const bool create = made != nullptr;
  const Model& model = r.model;
  const Element a = r.frame;
  std::optional<definition::Journal> journal;  // t3gwatx's, from before its first write
  // The one error exit: t3gwatx's text is 0 after it and, once the journal exists, what the call
  // made is taken back; `passOn` hands the failed call's code on unchanged.
  const auto fail = [&](bool passOn = false) {
    if (create) *made = 0;
    if (!journal) return passOn ? f.pass() : f.fail();
    return passOn ? journal->passed(definition::noOwnKinds) : journal->failed();
  };
  constexpr bool kPassOn = true;
  const Text16 current;  // blank: the standard in force
  if (gylin2(model, current, f.status)) return fail();
  if (f.selectPool()) return fail();
  if (create) {
    bool yes = false;
    if (qualifies(f, model, a, yes)) return fail();
    if (!yes) return f.done();
  }
  Text80 text;
  std::int32_t length = 0;
  if (compose(f, r.textKind, r.n, text, length)) return fail();

  if (context.saveSelected(f)) return fail(kPassOn);
  std::array<std::int32_t, 1> mode{};
  bool written = false;
  if (drafting::read(model, drafting::param::kUvuwta, mode, f.status) ||
      drafting::forceValue(model, drafting::param::kUvuwta, mode, 1, kTextCreationMode, written,
                           f.status))
    return fail();
  const std::int32_t none = 0;
  const double zero = 0.0;
  const std::array<double, 2> origin = {0.0, 0.0};
  if (!create) {
    Element t = r.given;
    if (gycttc(model, kPlainText, kBlockView.data(), none, zero, kPositionFlags.data(),
               origin.data(), zero, none, length, text, t, f.status))
      return fail();
    if (context.restore(f.status)) return fail(kPassOn);
    Point2 d{};
    if (placement(f, model, a, t, r.textKind, d) ||
        gymtpo(model, t, kMoveInView, d.data(), f.status))
      return fail();
    if (gycgrp(model, a, t, f.status)) return fail();
    return f.done();
  }

  definition::Journal& j = journal.emplace(f, model);
  std::array<double, 9> view{};
  std::int32_t w1 = 0, w2 = 0;
  if (gytudb(model, a, kViewOfElement, w1, w2, view.data(), f.status)) return fail();
  const FixedText<kFontLength> font;
  const FixedText<kLabelLength> label;
  const std::array<std::int32_t, 1> labelLengths{};
  Element t = 0;
  const int wrote = gycte3(model, kPlainText, kBlock3d.data(), none, zero, kPositionFlags.data(),
                           origin.data(), zero, none, length, text, none, zero, font, none,
                           labelLengths.data(), label, view.data(), w1, t, f.status);
  if (j.made(wrote, definition::wrote::kElement, t, t)) return fail();
  Element set = 0;
  if (gmares(model, r.feature, set, f.status)) return fail();
  Text8 styleFont;
  std::array<std::int32_t, 3> style{};
  std::int32_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  if (t3grtsi(model, set, styleFont, style.data(), s1, s2, s3, s4, f.status)) return fail();
  const std::int32_t percent = style[2];
  if (percent != kFullSize) {
    const std::int32_t category = kTextCategory;
    const double scale = percent / 100.0;
    if (t3gmcsz(model, t, category, scale, percent, f.status)) return fail();
  }
  if (context.restore(f.status)) return fail(kPassOn);

  Point2 d{};
  if (placement(f, model, a, t, r.textKind, d) || gymtpo(model, t, kMoveInView, d.data(), f.status))
    return fail();
  // Erasing the text takes it out of the group again (a group it alone made goes with it).
  if (gycgrp(model, a, t, f.status)) return fail();

  // The text's marks and its link to the frame go with it when it is erased.
  const std::int32_t secondary = rel::kMarkSecondary, additional = rel::kMarkAdditionalText;
  if (t3gwmk(model, t, secondary, f.status) || t3gwmk(model, t, additional, f.status))
    return fail();
  const std::int32_t cls = rel::kLinkAdditionalText;
  LinkId back = 0, link = 0;
  if (gmlecr(model, t, cls, a, back, f.status)) return fail();
  const int linked = gmlecr(model, a, cls, t, link, f.status);
  if (j.made(linked, definition::wrote::kHostLink, a, link)) return fail();
  const std::int32_t level = kVersionHighest;
  if (j.rememberLevel(r.feature) || t3gwver(model, r.feature, level, f.status)) return fail();
  *made = t;
  return f.done();
}

}  // namespace

// Creates the additional text of frame annotation `annotation` when it qualifies ("3 X",
// "4 SURFACES" or the common-zone note, by `textKind` and count `supportWord`), scaled to the
// text style of the feature's set, placed against the frame, in the frame's group, marked 115
// and 116 and linked 115 both ways with the frame; the feature is stamped VersionLevel 7. `text`
// is the new text, unchanged when none is made; on failure nothing the call made stays and
// `text` is 0.
int t3gwatx(const std::int32_t& model, const std::int32_t& feature, const std::int32_t& annotation,
            const std::int32_t& textKind, const std::int32_t& supportWord, std::int32_t& text,
            std::int32_t& err) {
  const Request r{model, feature, annotation, textKind, supportWord, 0};
  return additionalText(spec("t3gwatx"), r, &text, err);
}

// Rewrites the additional text `text` of frame annotation `annotation` for `textKind` and
// `supportWord`, places it against the frame again and keeps it in the frame's group; it is not
// scaled, marked or linked. What it did before a failure stays.
int t3gwat1(const std::int32_t& model, const std::int32_t& feature, const std::int32_t& annotation,
            const std::int32_t& textKind, const std::int32_t& supportWord, const std::int32_t& text,
            std::int32_t& err) {
  const Request r{model, feature, annotation, textKind, supportWord, text};
  return additionalText(spec("t3gwat1"), r, nullptr, err);
}

}  // namespace gdt
