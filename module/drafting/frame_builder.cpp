// The boxed frame annotation (t3gmgdb): the symbol in the frame's first cell, a text for the value
// and one per datum compartment lined up along the frame, their grouping and flags, and the
// outer parameter bracket around it all. The frame box it ends with is in frame_box.cpp.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "annotation_geometry/extent_boxes.hpp"
#include "drafting/drafting.hpp"
#include "drafting/frame_builder.hpp"
#include "drafting/frame_text.hpp"
#include "drafting/parameters.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/drafting_parameters.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/tolerance_definition.hpp"
#include "host/frame_split.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"

namespace gdt {

namespace {

using drafting::ParameterBracket;
using drafting::frame_builder::Build;
using drafting::frame_builder::Leave;
using drafting::frame_text::Composed;
using frame::Frame;
using frame::spec;
namespace param = drafting::param;

constexpr std::int32_t kValueRoom = 70;        // the value text, "y" included
constexpr std::int32_t kCompartmentRoom = 80;  // a compartment text, modifier included
constexpr std::int32_t kReferenceRoom = 80;    // the datum-reference text
constexpr std::size_t kMaxCompartments = 3;
constexpr std::int32_t kDecimals = 7;
constexpr std::int32_t kMaxPad = 80;       // blanks padded into the frame at most
constexpr std::int32_t kProbeBlanks = 10;  // written once to measure a blank's width
// A blank narrower than this part of the frame's text height measures nothing: no pad.
constexpr double kNoWidth = 1e-9;
constexpr std::int32_t kPercentUnscaled = 100;
constexpr std::int32_t kYieldModifier = 11;  // a first integer from 11 on ends the value with "y"

constexpr std::string_view kAmericanFont = "CHR_QTFT";
constexpr std::string_view kOtherFont = "CHR_QTIS";
constexpr std::int32_t kFontByName = 3;  // gybxfd: look a font up by its name
constexpr std::int32_t kFontFound = 2;

constexpr std::int32_t kBuiltFromDatums = 2;  // gt3rts: datums built from other datums
constexpr std::int32_t kLabelledDatums = 10;  // gt3rts: datums of subtypes 1, 11, 12 and 13
constexpr std::int32_t kAsList = 1;

constexpr std::int32_t kFindOrMake = 1;     // t3grstp: the status element, made when missing
constexpr std::int32_t kAllHeights = 1;     // t3gmcsz: every character height of the annotation
constexpr std::int32_t kViewOfElement = 1;  // gytudb
constexpr std::int32_t kMoveInView = 2;     // gymtpo

// gymaxc: piece k of line 1 of slot 1, and how it is taken.
constexpr std::int32_t kAddAfter = 1, kReplace = -1, kPiece = 0;
constexpr std::array<std::int32_t, 4> cell(std::int32_t k) { return {1, 0, 1, k}; }
constexpr std::array<std::int32_t, 4> kFirstCell = cell(1);

// The texts made: a text annotation (kind 1) of one block, at the view origin.
constexpr std::int32_t kTextKind = 1;
constexpr std::array<std::int32_t, 3> kBlock3d = {1, 3, 1};
constexpr std::array<std::int32_t, 3> kBlockView = {4, 3, 1};
constexpr std::array<std::int32_t, 2> kPositionFlags = {1, 1};
constexpr std::array<double, 2> kAtOrigin = {0.0, 0.0};
constexpr std::int32_t kLabelFields = 8;
constexpr std::int32_t kLabelLength = 20;

constexpr std::string_view kBlanks80 =
    "                                                                                ";
static_assert(kBlanks80.size() == 80);
constexpr TextIn kBlankField(kBlanks80);
constexpr std::array<char, kLabelFields * kLabelLength> blankLabels() {
  std::array<char, kLabelFields * kLabelLength> a{};
  a.fill(' ');
  return a;
}
constexpr std::array<char, kLabelFields* kLabelLength> kBlankLabels = blankLabels();

using Box = extent::ExtentBox;
using extent::Point2;

// |c4 - c1|: the length of a box's second edge.
double secondEdge(const Box& b) {
  const Point2 d = b.edge(1, 4);
  return std::hypot(d[0], d[1]);
}

using Compartment = Composed<kCompartmentRoom>;

// The letter a datum modifier digit stands for; digits outside the table give none.
constexpr char modifierLetter(std::int32_t digit) {
  constexpr std::string_view kLetters = "mls";
  return digit >= 2 && digit <= 4 ? kLetters[static_cast<std::size_t>(digit - 2)] : ' ';
}

// One call's work on the frame annotation and its texts.
class Builder {
 public:
  Builder(Build& b, ParameterBracket& outer) : b_(b), f_(b.f), outer_(outer) {}
  int run();

 private:
  int standardAndFont();
  int symbol();
  int textStyle();
  int valueText();
  int viewFrame();
  int makeText(std::size_t i, TextIn text, std::int32_t length);
  int referenceText(Composed<kReferenceRoom>& ref);
  int compartments(const Composed<kReferenceRoom>& ref);
  int blankFill();
  int placement();
  int group();
  int putBack();

  int box(Element e, Box& out) { return gygenc(b_.model, e, out.values.data(), f_.status); }
  int write(std::int32_t k, std::int32_t how, std::int32_t length, TextIn text) {
    const std::array<std::int32_t, 4> address = cell(k);
    const std::int32_t piece = kPiece;
    return gymaxc(b_.model, b_.annotation, address.data(), how, piece, length, text, f_.status);
  }

  Build& b_;
  Frame& f_;
  ParameterBracket& outer_;
  bool american_ = false;
  double h0_ = 0.0;                          // "IAFHAU" before the font change
  std::int32_t percent_ = kPercentUnscaled;  // the set's text size (3D)
  double height_ = 0.0;                      // H: the frame's character height
  std::int32_t viewWord1_ = 0, viewWord2_ = 0;
  Box before_{};  // B0: the frame before the pad
  std::array<Compartment, kMaxCompartments> compartments_;
  std::size_t n_ = 0;
};

// "UNMSTD", "IAFHAU" as h0, "UNBWHO" and "UNBSUB"; the standard's special font made "UGRPRG"
// when the host has it, and "IAFHAU" kept at h0 if that font moved it.
int Builder::standardAndFont() {
  std::array<Text16, 1> standard;
  if (drafting::read(b_.model, param::kUnmstd, standard, f_.status)) return b_.passed();
  american_ = drafting::americanStandard(standard[0].view());
  std::array<double, 1> h0{};
  if (drafting::read(b_.model, param::kIafhau, h0, f_.status)) return kFailed;
  h0_ = h0[0];
  if (outer_.force(param::kUnbwho, 1, 2, f_.status) ||
      outer_.force(param::kUnbsub, 1, 1, f_.status))
    return kFailed;
  const Text16 font(american_ ? kAmericanFont : kOtherFont);
  const std::int32_t mode = kFontByName;
  std::int32_t answer = 0, number = 0;
  if (gybxfd(b_.model, font, mode, answer, number, f_.status)) return kFailed;
  if (answer == kFontFound && outer_.force(param::kUgrprg, 1, number, f_.status)) return kFailed;
  // Read once more (h1, the value put back at the end) and held at h0 for the call.
  return outer_.force(param::kIafhau, 1, h0_, f_.status);
}

// The symbol as a new piece after piece 1 under "USCSUB" 2, and piece 1 made one blank under
// "UVISUA" 1 when there is no third value.
int Builder::symbol() {
  const char mark = b_.record.subtype == 8 ? 'd' : 'k';
  if (outer_.force(param::kUscsub, 1, 2, f_.status) || write(1, kAddAfter, 1, TextIn(&mark, 1)) ||
      outer_.putBack(param::kUscsub, f_.status))
    return kFailed;
  double t1 = 0.0, t2 = 0.0, t3 = 0.0, t4 = 0.0, t5 = 0.0;
  if (girtol(b_.model, t1, t2, t3, t4, t5, f_.status)) return kFailed;
  if (std::abs(b_.record.reals[2]) > t2) return kGoOn;
  return outer_.force(param::kUvisua, 1, 1, f_.status) || write(1, kReplace, 1, TextIn(" ")) ||
         outer_.putBack(param::kUvisua, f_.status);
}

// In 3D the current set's text size scales the frame; H is the frame's character height.
int Builder::textStyle() {
  if (b_.threeD()) {
    Element set = 0, status = 0;
    const std::int32_t mode = kFindOrMake;
    Text8 font;
    std::array<std::int32_t, 3> style{};
    std::int32_t w1 = 0, w2 = 0, w3 = 0, w4 = 0;
    if (gt3qcp(b_.model, set, f_.status) || t3grstp(b_.model, set, mode, status, f_.status) ||
        t3grtsi(b_.model, status, font, style.data(), w1, w2, w3, w4, f_.status))
      return kFailed;
    percent_ = style[2];
    if (percent_ != kPercentUnscaled) {
      const std::int32_t category = kAllHeights;
      const double scale = percent_ / 100.0;
      if (t3gmcsz(b_.model, b_.annotation, category, scale, percent_, f_.status))
        return b_.passed();
    }
  }
  // H is read in a drafting view too: the pad's blank width is measured against it.
  Text16 text1, text2;
  std::int32_t word = 0;
  std::array<std::int32_t, 5> words{};
  if (gyraxg(b_.model, b_.annotation, kFirstCell.data(), text1, text2, word, height_, words.data(),
             f_.status))
    return b_.passed();
  return kGoOn;
}

// The frame of A's view: in 3D its ViewAxisFrame, in a drafting view the working plane the
// host's areas hold.
int Builder::viewFrame() {
  if (!b_.threeD()) return geometry::annotationViewPlane(f_, b_.annotation, b_.view);
  const std::int32_t mode = kViewOfElement;
  return gytudb(b_.model, b_.annotation, mode, viewWord1_, viewWord2_, b_.view.data(), f_.status);
}

// Text `i` of the list (from 1): a 3D text in F, scaled to the frame's height under a text size,
// or a text of the current drafting view. The entry is 0 until it is made.
int Builder::makeText(std::size_t i, TextIn text, std::int32_t length) {
  Element& e = b_.elements[i - 1];
  e = 0;
  const std::int32_t kind = kTextKind, work = 0, anchor = 0;
  const double angle = 0.0, placement = 0.0;
  bool failed = false;
  if (b_.threeD()) {
    const double workValue = 0.0;
    const std::int32_t labels = 0;
    const std::array<std::int32_t, kLabelFields> lengths{};
    failed = gycte3(b_.model, kind, kBlock3d.data(), work, angle, kPositionFlags.data(),
                    kAtOrigin.data(), placement, anchor, length, text, viewWord1_, workValue,
                    kBlankField, labels, lengths.data(),
                    TextIn(kBlankLabels.data(), static_cast<std::int32_t>(kBlankLabels.size())),
                    b_.view.data(), viewWord2_, e, f_.status) != kGoOn;
  } else {
    failed = gycttc(b_.model, kind, kBlockView.data(), work, angle, kPositionFlags.data(),
                    kAtOrigin.data(), placement, anchor, length, text, e, f_.status) != kGoOn;
  }
  if (e != 0) b_.count = static_cast<std::int32_t>(i);
  if (failed) return kFailed;
  if (!b_.threeD() || percent_ == kPercentUnscaled) return kGoOn;
  Text16 text1, text2;
  std::int32_t word = 0;
  std::array<std::int32_t, 5> words{};
  double made = 0.0;
  if (gyraxg(b_.model, e, kFirstCell.data(), text1, text2, word, made, words.data(), f_.status))
    return b_.passed();
  // A text without a height has nothing to scale.
  if (!(made > 0.0)) return kGoOn;
  const std::int32_t category = kAllHeights;
  const double scale = height_ / made;
  if (t3gmcsz(b_.model, e, category, scale, percent_, f_.status)) return b_.passed();
  return kGoOn;
}

// The value text, "y" after it from the first integer 11 on, as element 1; in 3D the plane P of
// F follows, for the box.
int Builder::valueText() {
  Composed<kValueRoom> v;
  v.append(b_.model, std::abs(b_.record.reals[0]), kDecimals);
  if (b_.record.ints[0] >= kYieldModifier) v.append("y");
  if (viewFrame() || makeText(1, v.text, v.length)) return kFailed;
  if (!b_.threeD()) return kGoOn;
  const bool failed = giwpln(b_.model, b_.view.data(), b_.plane, f_.status) != kGoOn;
  f_.holdTemporary(b_.model, b_.plane);
  return failed ? kFailed : kGoOn;
}

// The reference text of the datum on the second feature: the first datum built from others,
// else the first labelled one. With neither, item 1 of no list is asked for, and the host's
// refusal goes back unchanged.
int Builder::referenceText(Composed<kReferenceRoom>& ref) {
  Handle list = 0;
  std::int32_t count = 0;
  for (const std::int32_t selector : {kBuiltFromDatums, kLabelledDatums}) {
    if (records::heldList(f_, list, [&] {
          return gt3rts(b_.model, b_.datumFeature, kTypeDatum, selector, kAsList, count, list,
                        f_.status);
        }))
      return b_.passed();
    if (list != 0) break;
  }
  Items<Element> ids(list);
  Element datum = 0;
  if (ids.receive(f_.status)) return kFailed;
  if (ids.readPresent(1, datum, f_.status) || f_.release(list)) return b_.passed();
  std::int32_t length = 0;
  if (gt3xir(b_.model, datum, length, ref.text, f_.status)) return b_.passed();
  ref.length = std::clamp(length, 0, kReferenceRoom);
  return kGoOn;
}

// The reference text cut at each "|" into at most three compartments, the third running to the
// end of the text, the last without its trailing blanks; then each present datum position's
// modifier letter before the compartment's first hyphen, or after its end.
int Builder::compartments(const Composed<kReferenceRoom>& ref) {
  const std::string_view all = ref.view();
  std::size_t from = 0;
  n_ = 0;
  for (;;) {
    const std::size_t bar =
        n_ + 1 < kMaxCompartments ? all.find('|', from) : std::string_view::npos;
    if (bar != std::string_view::npos) {
      compartments_[n_++].assign(all.substr(from, bar - from));
      from = bar + 1;
      continue;
    }
    std::string_view last = all.substr(from);
    if (!last.empty()) {
      const auto width = static_cast<std::int32_t>(last.size());
      std::int32_t significant = 0;
      if (crcsup(TextIn(last.data(), width), width, significant, f_.status)) return kFailed;
      last = last.substr(0, static_cast<std::size_t>(std::clamp(significant, 0, width)));
    }
    compartments_[n_++].assign(last);
    break;
  }
  // One modifier code for all three positions, or its three digits.
  const std::int32_t code = b_.record.ints[1];
  std::array<std::int32_t, kMaxCompartments> digits{code, code, code};
  if (code < 1 || code > 4) digits = {code / 100, code % 100 / 10, code % 10};
  for (std::size_t k = 0; k < n_; ++k) {
    Compartment& c = compartments_[k];
    const std::string_view own = b_.record.strs.text(static_cast<std::int32_t>(k + 1));
    const bool present = (c.length > 0 && c.text.chars[0] != ' ') || own.front() != ' ';
    const char letter = modifierLetter(digits[k]);
    if (!present || letter == ' ') continue;
    const std::array<char, 3> spaced = {' ', letter, ' '};
    const std::size_t hyphen = c.view().find('-');
    c.insert(
        hyphen == std::string_view::npos ? static_cast<std::size_t>(c.length) : hyphen,
        american_ ? std::string_view(spaced.data(), spaced.size()) : std::string_view(&letter, 1));
  }
  return kGoOn;
}

// The frame padded with blanks until the texts fit on it: a blank's width measured from ten,
// then as many as the texts are wide, and one more, under "UVISUA" 1.
int Builder::blankFill() {
  double wanted = 0.0;
  for (std::int32_t i = 1; i <= b_.count; ++i) {
    Box own{};
    if (box(b_.elements[i - 1], own)) return kFailed;
    wanted += secondEdge(own);
  }
  if (outer_.force(param::kUvisua, 1, 1, f_.status) ||
      write(2, kAddAfter, kProbeBlanks, kBlankField))
    return kFailed;
  Box probed{};
  if (box(b_.annotation, probed)) return kFailed;
  const double blank = std::abs(secondEdge(probed) - secondEdge(before_)) / kProbeBlanks;
  if (blank > 0.0 && blank > kNoWidth * std::abs(height_)) {
    const double fit = std::floor(wanted / blank) + 1.0;
    const std::int32_t n = fit >= kMaxPad ? kMaxPad : static_cast<std::int32_t>(fit);
    if (write(3, kReplace, n, kBlankField)) return kFailed;
  }
  return outer_.putBack(param::kUvisua, f_.status);
}

// From right to left: the last text ends on the frame's c4, each earlier one where the next
// begins.
int Builder::placement() {
  Box frame{};
  if (box(b_.annotation, frame)) return kFailed;
  Point2 q = frame.corner(4);
  for (std::int32_t i = b_.count; i >= 1; --i) {
    const Element e = b_.elements[i - 1];
    Box own{};
    if (box(e, own)) return kFailed;
    const Point2 c1 = own.corner(1), c4 = own.corner(4);
    const std::array<double, 2> d = {q[0] - c4[0], q[1] - c4[1]};
    const std::int32_t mode = kMoveInView;
    if (gymtpo(b_.model, e, mode, d.data(), f_.status)) return kFailed;
    q = {c1[0] + d[0], c1[1] + d[1]};
  }
  return kGoOn;
}

// Record 106 on the frame, then each text in the frame's group and flagged the same way.
int Builder::group() {
  const std::int32_t none = 0;
  auto flag = [&](Element e) {
    return gmdwri(b_.model, e, rel::kRecordNoGroup, none, nullptr, none, nullptr, none, nullptr,
                  none, TextIn{}, f_.status);
  };
  if (flag(b_.annotation)) return kFailed;
  for (std::int32_t i = 1; i <= b_.count; ++i) {
    const Element e = b_.elements[i - 1];
    if (gycgrp(b_.model, b_.annotation, e, f_.status) || flag(e)) return kFailed;
  }
  return kGoOn;
}

// The outer bracket put back: "UNBWHO", "UNBSUB", "IAFHAU" (h1, when it was held at h0), then
// "UGRPRG".
int Builder::putBack() {
  return outer_.putBack(param::kUnbwho, f_.status) || outer_.putBack(param::kUnbsub, f_.status) ||
         outer_.putBack(param::kIafhau, f_.status) || outer_.putBack(param::kUgrprg, f_.status);
}

int Builder::run() {
  if (standardAndFont() || symbol() || textStyle() || valueText() || box(b_.annotation, before_))
    return kFailed;
  Composed<kReferenceRoom> ref;
  if (referenceText(ref) || compartments(ref)) return kFailed;
  for (std::size_t k = 0; k < n_; ++k)
    if (makeText(k + 2, compartments_[k].text, compartments_[k].length)) return kFailed;
  if (blankFill() || placement() || group() || drafting::frame_builder::frameBox(b_))
    return kFailed;
  if (f_.releaseTemporary(b_.plane)) return kFailed;
  return putBack();
}

}  // namespace

// Both brackets outlive the frame, which puts back what either still holds forced on every exit
// (the box's first). The texts made stay on a failure, in the list with their count; the points,
// the copy and the plane of the box go.
int t3gmgdb(const std::int32_t& model, const std::int32_t& annotation,
            const std::int32_t* designated, const std::int32_t& /*owner*/, const std::int32_t& type,
            const std::int32_t& subtype, const std::int32_t& nInt, const std::int32_t* ints,
            const std::int32_t& nReal, const double* reals, const std::int32_t& nStr, TextIn strs,
            const std::int32_t& /*featureClass*/, const std::int32_t& /*featureKind*/,
            const std::int32_t& secondFeature, const std::int32_t& /*supportWord*/,
            std::int32_t& count, std::int32_t* elements, std::int32_t& err) {
  ParameterBracket outer(model), inner(model);
  std::array<Element, 2> basePoints{};
  Frame f(spec("t3gmgdb"), err);
  outer.holdBy(f);
  inner.holdBy(f);
  count = 0;
  if (elements == nullptr || designated == nullptr ||
      !kDefinitionBounds.fit(nInt, ints, nReal, reals, nStr, strs))
    return f.raise(code::kBadArgument);
  elements[0] = 0;
  const ToleranceDefinition record =
      copyDefinition(type, subtype, nInt, ints, nReal, reals, nStr, strs);
  Build b{.f = f,
          .model = model,
          .annotation = annotation,
          .designated = designated[0],
          .second = designated[1],
          .datumFeature = secondFeature,
          .record = record,
          .view = {},
          .plane = 0,
          .count = count,
          .elements = elements,
          .box = inner,
          .basePoints = basePoints,
          .leave = Leave::Mapped};
  std::int32_t hostSubtype = 0, temporary = 0;
  if (girtps(model, annotation, b.annotationType, hostSubtype, temporary, f.status))
    return f.pass();
  if (Builder(b, outer).run()) return b.leave == Leave::Passed ? f.pass() : f.failNoAnchor();
  return f.done();
}

}  // namespace gdt
