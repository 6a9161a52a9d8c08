// Storage rules: a ToleranceDefinition turned into its stored ToleranceRecord (t3goats), a fit
// code into its two limits (gt3xtd), and a numeric text told from one with letters (gt3cvcf).
#include "definition/storage_rules.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "gdt/numbering.hpp"
#include "host/stubs.hpp"
#include "records/records.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;

constexpr std::int32_t kTextLength = kToleranceTextLength;
constexpr std::int32_t kMaxFreeText = 80;
constexpr std::int32_t kMaxTargetSizes = 2;
constexpr std::int32_t kStandardPrefix = 3;       // tczcon reads the standard's first three
constexpr std::int32_t kNominalOfElement = 1;     // t3gxdim: the sizes of one element
constexpr std::int32_t kIntegerFormat = 103;      // bcnv: the integer in decimal
constexpr std::int32_t kConvertibleLength = 141;  // gt3cvcf: the text's declared length

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Record types and the subtypes the rules tell apart.
constexpr std::int32_t kSizeSubtypeTwo = 2;

bool isDatumTarget(std::int32_t subtype) { return subtype >= 111 && subtype <= 113; }
bool isLabelledDatum(std::int32_t subtype) {
  return subtype == 1 || (subtype >= 11 && subtype <= 13);
}

// ModifierCode: the stored value of an entered feature modifier.
std::int32_t modifierCode(std::int32_t entered) {
  switch (entered) {
    case 1: return 0;
    case 11: return 10;
    case 4: return 1;
    case 14: return 11;
    default: return entered;
  }
}

// The type-2 switch word of the two entered switches.
std::int32_t switchWord(std::int32_t first, std::int32_t second) {
  if (first == 0 && second == 0) return 0;
  if (first == 1) return 1;
  if (second == 1) return 2;
  return 3;
}

// The digit a character of the entered datum-modifier number stands for.
std::int32_t datumDigit(char c) {
  switch (c) {
    case '1': return 9;
    case '4': return 1;
    case '2': return 2;
    case '3': return 3;
    default: return 5;
  }
}

// DatumModifierCode: one digit per datum position from the entered number (one digit below 10,
// standing for all three positions; three digits otherwise), 4 where gt3qem says the modifier
// does not apply and 5 where there is no datum reference.
std::int32_t datumModifierCode(std::int32_t entered, const std::array<std::int32_t, 3>& words) {
  Text8 digits;
  const double value = entered;
  const std::int32_t width = entered < 10 ? 1 : 3, decimals = 0;
  bcnv(value, Text{digits.chars, 3}, kIntegerFormat, width, decimals);
  std::int32_t code = 0;
  for (std::size_t j = 0; j < 3; ++j) {
    std::int32_t d = datumDigit(digits.chars[width == 1 ? 0 : j]);
    if (words[j] == 0) d = 4;
    if (words[j] == -1) d = 5;
    code = 10 * code + d;
  }
  return code;
}

// Text i (1..24) of a definition's texts: an argument of item length 8.
TextIn textOf(TextIn strs, std::int32_t i) {
  return {strs.chars + kTextLength * (i - 1), kTextLength};
}
bool isBlank(TextIn t) { return significantLength(t) == 0; }
bool isKeyword(TextIn t, std::string_view keyword) { return t.view() == keyword; }

// The stored form being built, over the caller's eight outputs.
struct Stored {
  std::int32_t& nInt;
  std::int32_t* ints;
  std::int32_t& nReal;
  double* reals;
  std::int32_t& nStr;
  Text strs;

  void setText(std::int32_t i, TextIn t) {
    padCopy({strs.chars + kTextLength * (i - 1), kTextLength}, t.view());
  }
  // Reals 1 and, when given, 2 and 3 of the definition (types 2 and 4).
  void firstReals(std::int32_t given, const double* in) {
    nReal = std::max(1, given);
    std::copy_n(in, nReal, reals);
  }
};

// Whether the counts of a definition fit the stored form.
bool countsFit(std::int32_t type, std::int32_t subtype, std::int32_t nInt, const std::int32_t* ints,
               std::int32_t nReal, std::int32_t nStr) {
  if (!kDefinitionBounds.hold(nInt, nReal, nStr)) return false;
  if (type == kTypeDatum && isDatumTarget(subtype) && (ints[1] < 0 || ints[1] > kMaxTargetSizes))
    return false;
  return true;
}

// A size tolerance given as a thread: its subtype, the pitch when one is given, the keyword,
// the thread class and the further texts up to the last one that is not blank.
void storeThread(Stored& s, std::int32_t subtype, std::int32_t nReal, const double* reals,
                 std::int32_t nStr, TextIn strs) {
  s.ints[0] = subtype;
  s.nInt = 1;
  if (nReal >= 3 && reals[2] != 0.0) {
    s.reals[0] = reals[2];
    s.nReal = 1;
  }
  s.setText(1, textOf(strs, 1));
  s.nStr = 1;
  if (nStr >= 2 && !isBlank(textOf(strs, 2))) {
    s.setText(2, textOf(strs, 2));
    s.nStr = 2;
  }
  for (std::int32_t k = nStr; k >= 3; --k) {
    if (isBlank(textOf(strs, k))) continue;
    for (std::int32_t i = 3; i <= k; ++i) s.setText(i, textOf(strs, i));
    s.nStr = k;
    break;
  }
}

// The stored form of each record type, from the definition as entered (t3goats' copy).

// A datum target: its sizes; a labelled datum: its label.
void storeDatum(Stored& s, const ToleranceDefinition& d) {
  if (isDatumTarget(d.subtype)) {
    s.nReal = d.ints[1];
    std::copy_n(d.reals.begin(), s.nReal, s.reals);
  } else if (isLabelledDatum(d.subtype)) {
    s.setText(1, textOf(d.strs.in(), 1));
    s.nStr = 1;
  }
}

// A form tolerance: its subtype, ModifierCode and switch word, its reals.
void storeForm(Stored& s, const ToleranceDefinition& d) {
  s.ints[0] = d.subtype;
  s.nInt = 1;
  if (d.nInt >= 1) {
    s.ints[1] = modifierCode(d.ints[0]);
    s.nInt = 2;
  }
  if (d.nInt >= 2) {
    s.ints[2] = switchWord(d.ints[1], d.ints[2]);
    s.nInt = 3;
  }
  s.firstReals(d.nReal, d.reals.data());
}

// A size tolerance: a thread, or its subtype, size words, fit code and limits (a fit code's
// limits as gt3xtd gives them). 1 when a call failed, its code in the status word.
int storeSize(Frame& f, const Model& model, Element owner, Stored& s,
              const ToleranceDefinition& d) {
  const TextIn strs = d.strs.in();
  const std::int32_t sub = d.subtype;
  if (d.nStr >= 1 && isKeyword(textOf(strs, 1), choice::kThread)) {
    storeThread(s, sub, d.nReal, d.reals.data(), d.nStr, strs);
    return kGoOn;
  }
  s.ints[0] = sub;
  s.nInt = 1;
  std::int32_t hasSize = 0, diameter = 0;
  if (gt3qee(model, owner, hasSize, diameter, f.status)) return kFailed;
  s.ints[1] = hasSize == 1 ? d.ints[0] : 2;
  s.nInt = 2;
  if (d.nInt >= 2 && (sub == kSizeSubtypeTwo || (diameter == 1 && d.ints[1] == 1))) {
    s.ints[2] = sub == kSizeSubtypeTwo ? d.ints[1] : 1;
    s.nInt = 3;
  }
  std::array<double, 2> limits{d.reals[0], d.reals[1]};
  if (d.nStr >= 1) {
    const TextIn code = textOf(strs, 1);
    s.setText(1, code);
    s.nStr = 1;
    // A blank text is no fit code: the limits stay as entered.
    if (!isBlank(code) && !choice::keepsLimits(code.view()) &&
        gt3xtd(model, owner, code, limits.data(), f.status))
      return kFailed;
  }
  s.reals[0] = limits[0];
  s.reals[1] = limits[1];
  s.nReal = 2;
  return kGoOn;
}

// A location tolerance: its subtype, ModifierCode, DatumModifierCode and further integers, its
// reals. 1 when a call failed, its code in the status word.
int storeLocation(Frame& f, const Model& model, Element owner, Stored& s,
                  const ToleranceDefinition& d) {
  s.ints[0] = d.subtype;
  s.nInt = 1;
  std::int32_t applies = 0;
  std::array<std::int32_t, 3> words{};
  if (gt3qem(model, owner, applies, words.data(), f.status)) return kFailed;
  s.ints[1] = applies == 0 ? (d.ints[0] < 11 ? 4 : 14) : modifierCode(d.ints[0]);
  s.ints[2] = datumModifierCode(d.ints[1], words);
  s.nInt = 3;
  if (d.nInt >= 3) {
    s.ints[3] = d.ints[2];
    s.nInt = 4;
  }
  if (d.nInt >= 4) {
    s.ints[4] = d.ints[3];
    s.nInt = 5;
  }
  s.firstReals(d.nReal, d.reals.data());
  return kGoOn;
}

// A free text: its length (at least 1), subtype and switch, the characters run on through the
// texts. False when the text is longer than a free text can be.
bool storeFreeText(Stored& s, const ToleranceDefinition& d) {
  std::int32_t length = d.ints[0];
  s.ints[0] = length;
  s.nInt = 1;
  if (d.subtype != 0) {
    s.ints[1] = d.subtype;
    s.nInt = 2;
  }
  if (d.nInt >= 2 && d.ints[1] == 1) {
    s.ints[2] = 1;
    s.nInt = 3;
  }
  if (length < 1) length = s.ints[0] = 1;
  if (length > kMaxFreeText) return false;
  // The L characters run on through the texts; the last piece is blank-padded.
  const std::int32_t pieces = (length + kTextLength - 1) / kTextLength;
  for (std::int32_t i = 1; i <= pieces; ++i) {
    const std::int32_t n = std::min(kTextLength, length - kTextLength * (i - 1));
    s.setText(i, TextIn{d.strs.chars.chars + kTextLength * (i - 1), n});
  }
  s.nStr = pieces;
  return true;
}

// A set of labels: its subtype, its first integer and its texts.
void storeLabelSet(Stored& s, const ToleranceDefinition& d) {
  s.ints[0] = d.subtype;
  s.ints[1] = d.ints[0];
  s.nInt = 2;
  for (std::int32_t i = 1; i <= d.nStr; ++i) s.setText(i, textOf(d.strs.in(), i));
  s.nStr = d.nStr;
}

// A letter of the 52-letter alphabet. The host answers; where it cannot, the same rule here.
bool isLetter(const char& c) {
  const TextIn alphabet{kLetters};
  const std::int32_t n = static_cast<std::int32_t>(kLetters.size()), one = 1;
  std::int32_t position = 0, status = 0;
  if (crcind(alphabet, n, TextIn{&c, 1}, one, position, status) != kGoOn)
    return kLetters.find(c) != std::string_view::npos;
  return position != 0;
}

}  // namespace

// The stored form of a definition: see storage_rules.hpp.
int t3goats(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& type,
            const std::int32_t& subtype, const std::int32_t& nInt, const std::int32_t* ints,
            const std::int32_t& nReal, const double* reals, const std::int32_t& nStr,
            TextIn givenStrs, std::int32_t& outNInt, std::int32_t* outInts, std::int32_t& nR4,
            float* r4, std::int32_t& outNReal, double* outReals, std::int32_t& outNStr,
            Text outStrs, std::int32_t& err) {
  Frame f(spec("t3goats"), err);
  // Read before the outputs are cleared: a caller may pass one variable for both.
  ToleranceDefinition d;
  d.type = type;
  d.subtype = subtype;
  d.nInt = nInt;
  std::copy_n(ints, kRecordInts, d.ints.begin());
  d.nReal = nReal;
  std::copy_n(reals, kRecordReals, d.reals.begin());
  d.nStr = nStr;
  const bool textsGiven = givenStrs.len == kTextLength;
  if (textsGiven) std::copy_n(givenStrs.chars, kTextLength * kRecordTexts, d.strs.chars.chars);

  outNInt = nR4 = outNReal = outNStr = 0;
  std::fill_n(outInts, kStoredInts, 0);
  r4[0] = 0.0F;
  std::fill_n(outReals, kStoredReals, 0.0);
  if (outStrs.len != kTextLength || !textsGiven) return f.raise(code::kInternal);
  padCopy({outStrs.chars, kTextLength * static_cast<std::int32_t>(kStoredTexts)}, "");
  Stored s{outNInt, outInts, outNReal, outReals, outNStr, outStrs};

  const std::int32_t t = d.type;
  if (t < kTypeDatum || t > kTypeLabelSet) return f.raise(code::kInternal);
  if (!countsFit(t, d.subtype, d.nInt, d.ints.data(), d.nReal, d.nStr))
    return f.raise(code::kInternal);

  switch (t) {
    case kTypeDatum: storeDatum(s, d); break;
    case kTypeForm: storeForm(s, d); break;
    case kTypeSize:
      if (storeSize(f, model, owner, s, d)) return f.fail();
      break;
    case kTypeLocation:
      if (storeLocation(f, model, owner, s, d)) return f.fail();
      break;
    case kTypeFreeText:
      if (!storeFreeText(s, d)) return f.raise(code::kInternal);
      break;
    case kTypeLabelSet: storeLabelSet(s, d); break;
    default: break;
  }
  return f.done();
}

// The two limits of a fit code for the nominal size of `element` under the current drafting
// standard (only its first three characters count), upper first; 0.0 and 0.0 on failure.
int gt3xtd(const std::int32_t& model, const std::int32_t& element, TextIn code, double* limits,
           std::int32_t& err) {
  Frame f(spec("gt3xtd"), err);
  const Element e = element;
  const Text8 fit(code.view());
  limits[0] = limits[1] = 0.0;

  // The standard's selection and name: their codes pass unchanged.
  Text16 standard;
  std::int32_t context = 0;
  if (records::draftingStandard(model, standard, context, f.status)) return f.pass();

  std::array<double, 2> nominal{};
  const std::int32_t mode = kNominalOfElement, none = 0;
  if (t3gxdim(model, mode, &e, none, none, context, nominal.data(), f.status)) return f.fail();

  std::int32_t length = 0;
  const std::int32_t width = kTextLength;
  if (crcsup(fit, width, length, f.status)) return f.fail();
  const Text8 significant(fit.view().substr(0, static_cast<std::size_t>(std::clamp(length, 0, 8))));

  double first = 0.0, second = 0.0;
  std::int32_t answer = 0, work = 0;
  tczcon(significant, nominal[0], TextIn{standard.chars, kStandardPrefix}, first, second, answer,
         work);
  if (answer != 0) return f.raise(code::kWrongFitCode);
  limits[0] = first;
  limits[1] = second;
  return f.done();
}

// Whether the first n characters of a text (at most its declared length, 141) hold a letter
// (number 0) or else its value as the host converts it (number 1; the error word is the
// conversion's, the value 0.0 when it failed). Light routine without error exit: always 0.
int gt3cvcf(const std::int32_t& n, TextIn text, std::int32_t& number, double& value,
            std::int32_t& err) {
  const std::int32_t declared = text.chars ? std::clamp(text.len, 0, kConvertibleLength) : 0;
  const std::int32_t count = std::clamp(n, 0, declared);  // read before the outputs
  value = 0.0;
  number = 0;
  err = 0;
  for (std::int32_t i = 0; i < count; ++i)
    if (isLetter(text.chars[i])) return kGoOn;
  double converted = 0.0;
  std::int32_t status = 0;
  const bool failed = crcflt(count, TextIn{text.chars, declared}, converted, status) != kGoOn;
  number = 1;
  err = status;
  value = failed || status != 0 ? 0.0 : converted;
  return kGoOn;
}

}  // namespace gdt
