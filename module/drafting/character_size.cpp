// Character size and DT marking of an annotation (t3gmcsz, t3gmddt).
#include <array>
#include <cstddef>
#include <cstdint>

#include "annotation_geometry/annotation_kind.hpp"
#include "drafting/parameters.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/exports.hpp"
#include "host/stubs.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;

// The categories t3gmcsz is given.
constexpr std::int32_t kCategoryText = 1;
constexpr std::int32_t kCategoryDimension = 2;

// AnnotationKinds of dimensions that t3gmcsz treats apart.
constexpr std::int32_t kKindDimensionOfThree = 3;  // hands back value texts 2 and 5
constexpr std::int32_t kKindDoubleDimension = 6;   // has a second value slot

constexpr std::int32_t kParts = 10;      // the parts of a dimension's value slot
constexpr std::int32_t kPartExists = 2;  // gyxdvx's flag of a part that exists
constexpr std::int32_t kTextPart = 0;    // the one part of a text annotation
constexpr std::int32_t kFirstSlot = 1, kSecondSlot = 2;
constexpr std::int32_t kKeepSymbol = 0;  // t3gmzsy's mode that only rescales

// What gyrdvd gives of one value.
constexpr std::int32_t kValueTexts = 5;
constexpr std::int32_t kValueTextLength = 16;

constexpr std::int32_t kOwnError = 18100;  // a category t3gmcsz does not know

// Scales the height of cell (slot, part, line, piece) by `scale`; every other setting goes back
// as read.
int scaleCell(const Model& model, const Element& annotation,
              const std::array<std::int32_t, 4>& cell, double scale, std::int32_t& status) {
  Text16 text1, text2;
  std::int32_t word = 0;
  double height = 0.0;
  std::array<std::int32_t, 5> words{};
  if (gyraxg(model, annotation, cell.data(), text1, text2, word, height, words.data(), status))
    return kFailed;
  const double scaled = height * scale;
  return gymaxg(model, annotation, cell.data(), text1, text2, word, scaled, words.data(), status);
}

// Scales every cell of part `part` of the value slots: slot 1, and at once slot 2 beside it when
// `both`.
int scalePart(const Model& model, const Element& annotation, std::int32_t part, bool both,
              double scale, std::int32_t& status) {
  std::int32_t lines = 0;
  if (gynaxi(model, annotation, kFirstSlot, part, lines, status)) return kFailed;
  for (std::int32_t l = 1; l <= lines; ++l) {
    std::int32_t pieces = 0;
    if (gynaix(model, annotation, kFirstSlot, part, l, pieces, status)) return kFailed;
    for (std::int32_t k = 1; k <= pieces; ++k) {
      if (scaleCell(model, annotation, {kFirstSlot, part, l, k}, scale, status)) return kFailed;
      if (both && scaleCell(model, annotation, {kSecondSlot, part, l, k}, scale, status))
        return kFailed;
    }
  }
  return kGoOn;
}

// One value of a dimension as gyrdvd gives it: its five texts, its single text, integers,
// doubles and height.
struct ValueRead {
  std::array<char, kValueTexts * kValueTextLength> texts;
  Text16 single;
  std::array<std::int32_t, kValueTexts> ints1{}, ints2{};
  std::array<double, kValueTexts> doubles{};
  double height = 0.0;

  int read(const Model& model, const Element& dimension, std::int32_t value, std::int32_t& status) {
    return gyrdvd(model, dimension, value, Text{texts.data(), kValueTexts * kValueTextLength},
                  single, ints1.data(), ints2.data(), doubles.data(), height, status);
  }
  [[nodiscard]] TextIn text(std::int32_t k) const {
    return {texts.data() + static_cast<std::size_t>(k - 1) * kValueTextLength, kValueTextLength};
  }
};

// Scales the height of value `value` of a dimension: written back with texts, integers and
// doubles number `first` and `second` (from 1) of what was read, and its single text.
int scaleValue(const Model& model, const Element& dimension, std::int32_t value, std::int32_t first,
               std::int32_t second, double scale, std::int32_t& status) {
  ValueRead v;
  if (v.read(model, dimension, value, status)) return kFailed;
  const auto at = [](std::int32_t k) { return static_cast<std::size_t>(k - 1); };
  const std::array<std::int32_t, 2> pair1{v.ints1[at(first)], v.ints1[at(second)]};
  const std::array<std::int32_t, 2> pair2{v.ints2[at(first)], v.ints2[at(second)]};
  const std::array<double, 2> two{v.doubles[at(first)], v.doubles[at(second)]};
  const double scaled = v.height * scale;
  return gymdvd(model, dimension, value, v.text(first), v.text(second), v.single, pair1.data(),
                pair2.data(), two.data(), scaled, status);
}

// Scales every existing part of a dimension's value slot 1 (and of slot 2 for kind 6), then its
// values.
int scaleDimension(const Model& model, const Element& annotation, std::int32_t kind, double scale,
                   std::int32_t& status) {
  const bool doubled = kind == kKindDoubleDimension;
  std::array<std::int32_t, kParts> parts{};
  if (gyxdvx(model, annotation, kFirstSlot, parts.data(), status)) return kFailed;
  for (std::int32_t p = 1; p <= kParts; ++p)
    if (parts[static_cast<std::size_t>(p - 1)] == kPartExists &&
        scalePart(model, annotation, p, doubled, scale, status))
      return kFailed;
  const bool shifted = kind == kKindDimensionOfThree;
  if (scaleValue(model, annotation, 1, shifted ? 2 : 1, shifted ? 5 : 4, scale, status))
    return kFailed;
  return doubled ? scaleValue(model, annotation, 2, 2, 5, scale, status) : kGoOn;
}

// Whether a text of AnnotationKind `kind` is a multi-line note, whose lines and pieces are
// counted.
constexpr bool multiLine(std::int32_t kind) {
  return kind == annotation::kKindMultiLine || kind == annotation::kKindMultiLineTurned;
}

// Scales the cells of part 0 of a text: every line and piece of a multi-line note, the one cell
// (1, 0, 1, 1) of any other text.
int scaleText(const Model& model, const Element& annotation, std::int32_t kind, double scale,
              std::int32_t& status) {
  const bool counted = multiLine(kind);
  std::int32_t lines = 1;
  if (counted && gynaxi(model, annotation, kFirstSlot, kTextPart, lines, status)) return kFailed;
  for (std::int32_t l = 1; l <= lines; ++l) {
    std::int32_t pieces = 1;
    if (counted && gynaix(model, annotation, kFirstSlot, kTextPart, l, pieces, status))
      return kFailed;
    for (std::int32_t k = 1; k <= pieces; ++k)
      if (scaleCell(model, annotation, {kFirstSlot, kTextPart, l, k}, scale, status))
        return kFailed;
  }
  return kGoOn;
}

// "SCHSYM" as t3gmddt found it, written back once when it was changed: by the routine itself
// on its error path, by the frame on the normal exit.
struct SavedSymbolMode {
  std::array<std::int32_t, 1> saved{};
  bool changed = false;  // also when the write failed: the host may have taken it

  int putBack(const Model& model, std::int32_t& status) {
    if (!changed) return kGoOn;
    changed = false;  // tried once
    return drafting::write(model, drafting::param::kSchsym, saved, status);
  }
  static int putBackOnExit(const frame::Restore& r, std::int32_t& status) {
    return static_cast<SavedSymbolMode*>(r.data)->putBack(r.model, status);
  }
};

// The error exit of t3gmddt after the call that failed with the code in the status word:
// "SCHSYM" is put back first. When that fails, the exit is 18100 with its mapped text, reported
// with the failed call's code where that maps to 18100 as well.
int failPuttingBack(Frame& f, SavedSymbolMode& mode, const Model& model) {
  std::int32_t st = 0;
  if (mode.putBack(model, st) != kGoOn || st > 0) {
    // 18100 is none of the codes passed on: fail() gives it with its mapped text.
    const Code failed = f.status;
    const bool mapped =
        failed != 0 && frame::selection(f.routine(), failed) == frame::Selection::Default;
    f.status = mapped ? failed : code::kInternal;
  }
  return f.fail();
}

constexpr std::int32_t kDtSymbolMode = 4;  // the "SCHSYM" the "DT" texts are written under
constexpr std::int32_t kFirstValue = 1;    // gyxdvf's mode: the value to mark
constexpr std::int32_t kDtLength = 4;

}  // namespace

// Scales every character height of an annotation by `scale` (category 1 a text, 2 a dimension),
// then sets the end symbol of each of its leaders to `percent` / 100. A failure while scaling
// takes the error exit at once, leaving the heights already scaled as they are; the leaders'
// failures are dismissed. Another category fails with 18100 and changes nothing.
int t3gmcsz(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& category,
            const double& scale, const std::int32_t& percent, std::int32_t& err) {
  Frame f(spec("t3gmcsz"), err);
  std::int32_t type = 0, subtype = 0, presentation = 0, kind = 0, w5 = 0, w6 = 0, w7 = 0;
  if (gyratp(model, annotation, type, subtype, presentation, kind, w5, w6, w7, f.status))
    return f.fail();
  if (category == kCategoryDimension) {
    if (scaleDimension(model, annotation, kind, scale, f.status)) return f.fail();
  } else if (category == kCategoryText) {
    if (scaleText(model, annotation, kind, scale, f.status)) return f.fail();
  } else {
    return f.raise(kOwnError);
  }

  std::int32_t w1 = 0, w2 = 0, w3 = 0, leaders = 0, w8 = 0;
  if (gyganl(model, annotation, w1, w2, w3, leaders, w5, w6, w7, w8, f.status)) {
    f.forgive();  // no end symbol is changed
    return f.done();
  }
  const double size = static_cast<double>(percent) / 100.0;
  for (std::int32_t i = 1; i <= leaders; ++i)
    if (t3gmzsy(model, annotation, i, size, kKeepSymbol, f.status)) f.forgive();
  return f.done();
}

// Replaces the value texts of a dimension by the marking "DT  " twice, under "SCHSYM" 4 (forced
// when it is not, and put back on both exits). A dimension without a value is left as it is.
int t3gmddt(const std::int32_t& model, const std::int32_t& dimension, std::int32_t& err) {
  SavedSymbolMode mode;
  Frame f(spec("t3gmddt"), err);
  std::int32_t hasValue = 0, value = 0;
  if (gyxdvf(model, dimension, kFirstValue, hasValue, value, f.status)) return f.fail();
  if (hasValue != 1) return f.done();

  // The host is handed the value number as its scratch word.
  const Text8 name(drafting::param::kSchsym.name);
  const std::int32_t type = drafting::kIntegers, count = 1;
  std::int32_t context = value;
  if (gyrcpn(model, name, type, count, mode.saved.data(), context, f.status)) return f.fail();
  if (mode.saved[0] != kDtSymbolMode) {
    frame::Restore r{&SavedSymbolMode::putBackOnExit, model, {}};
    r.data = &mode;
    f.holdRestore(r);
    mode.changed = true;
    if (drafting::write(model, drafting::param::kSchsym, {kDtSymbolMode}, f.status))
      return failPuttingBack(f, mode, model);
  }

  ValueRead v;
  if (v.read(model, dimension, value, f.status)) return failPuttingBack(f, mode, model);
  const std::array<std::int32_t, 2> pair1{3, 3}, pair2{-1, -1};
  if (gymdva(model, dimension, value, pair1.data(), pair2.data(), v.single, v.single, v.height,
             v.height, kDtLength, "DT  ", kDtLength, "DT  ", f.status))
    return failPuttingBack(f, mode, model);
  return f.done();  // "SCHSYM" put back on the way out
}

}  // namespace gdt
