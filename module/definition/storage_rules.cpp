// Storage rules: a ToleranceDefinition turned into its stored ToleranceRecord (t3goats), a fit
// code into its two limits (gt3xtd), and a numeric text told from one with letters (gt3cvcf).
#include "definition/storage_rules.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "frame/codes.hpp"
#include "frame/frame.hpp"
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
constexpr std::int32_t kTypeDatum = 1, kTypeForm = 2, kTypeSize = 3, kTypeLocation = 4;
constexpr std::int32_t kTypeFreeText = 5, kTypeLabelSet = 6;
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
bool keepsLimits(TextIn t) {
  using namespace choice;
  return isKeyword(t, kFrame) || isKeyword(t, kParenthesis) || isKeyword(t, kMinimum) ||
         isKeyword(t, kMaximum) || isKeyword(t, kNone);
}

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
            TextIn givenStrs, std::int32_t& outNInt, std::int32_t* outInts, std::int32_t& nR4, float* r4,
            std::int32_t& outNReal, double* outReals, std::int32_t& outNStr, Text outStrs,
            std::int32_t& err) {
  Frame f(spec("t3goats"), err);
  // Read before the outputs are cleared: a caller may pass one variable for both.
  const std::int32_t t = type, sub = subtype, ni = nInt, nr = nReal, ns = nStr;
  std::array<std::int32_t, kRecordInts> in{};
  std::copy_n(ints, kRecordInts, in.begin());
  std::array<double, kRecordReals> rin{};
  std::copy_n(reals, kRecordReals, rin.begin());

  outNInt = nR4 = outNReal = outNStr = 0;
  std::fill_n(outInts, kStoredInts, 0);
  r4[0] = 0.0F;
  std::fill_n(outReals, kStoredReals, 0.0);
  if (outStrs.len != kTextLength || givenStrs.len != kTextLength) return f.raise(code::kInternal);
  std::array<char, kTextLength * kRecordTexts> textsIn{};
  std::copy_n(givenStrs.chars, textsIn.size(), textsIn.begin());
  const TextIn strs{textsIn.data(), kTextLength};
  padCopy({outStrs.chars, kTextLength * static_cast<std::int32_t>(kStoredTexts)}, "");
  Stored s{outNInt, outInts, outNReal, outReals, outNStr, outStrs};

  if (t < kTypeDatum || t > kTypeLabelSet) return f.raise(code::kInternal);
  if (!countsFit(t, sub, ni, in.data(), nr, ns)) return f.raise(code::kInternal);

  switch (t) {
    case kTypeDatum:
      if (isDatumTarget(sub)) {
        s.nReal = in[1];
        std::copy_n(rin.begin(), s.nReal, s.reals);
      } else if (isLabelledDatum(sub)) {
        s.setText(1, textOf(strs, 1));
        s.nStr = 1;
      }
      break;

    case kTypeForm:
      s.ints[0] = sub;
      s.nInt = 1;
      if (ni >= 1) {
        s.ints[1] = modifierCode(in[0]);
        s.nInt = 2;
      }
      if (ni >= 2) {
        s.ints[2] = switchWord(in[1], in[2]);
        s.nInt = 3;
      }
      s.firstReals(nr, rin.data());
      break;

    case kTypeSize: {
      if (ns >= 1 && isKeyword(textOf(strs, 1), choice::kThread)) {
        storeThread(s, sub, nr, rin.data(), ns, strs);
        break;
      }
      s.ints[0] = sub;
      s.nInt = 1;
      std::int32_t hasSize = 0, diameter = 0;
      if (gt3qee(model, owner, hasSize, diameter, f.status)) return f.fail();
      s.ints[1] = hasSize == 1 ? in[0] : 2;
      s.nInt = 2;
      if (ni >= 2 && (sub == kSizeSubtypeTwo || (diameter == 1 && in[1] == 1))) {
        s.ints[2] = sub == kSizeSubtypeTwo ? in[1] : 1;
        s.nInt = 3;
      }
      std::array<double, 2> limits{rin[0], rin[1]};
      if (ns >= 1) {
        const TextIn code = textOf(strs, 1);
        s.setText(1, code);
        s.nStr = 1;
        // A blank text is no fit code: the limits stay as entered.
        if (!isBlank(code) && !keepsLimits(code) &&
            gt3xtd(model, owner, code, limits.data(), f.status))
          return f.fail();
      }
      s.reals[0] = limits[0];
      s.reals[1] = limits[1];
      s.nReal = 2;
      break;
    }

    case kTypeLocation: {
      s.ints[0] = sub;
      s.nInt = 1;
      std::int32_t applies = 0;
      std::array<std::int32_t, 3> words{};
      if (gt3qem(model, owner, applies, words.data(), f.status)) return f.fail();
      s.ints[1] = applies == 0 ? (in[0] < 11 ? 4 : 14) : modifierCode(in[0]);
      s.ints[2] = datumModifierCode(in[1], words);
      s.nInt = 3;
      if (ni >= 3) {
        s.ints[3] = in[2];
        s.nInt = 4;
      }
      if (ni >= 4) {
        s.ints[4] = in[3];
        s.nInt = 5;
      }
      s.firstReals(nr, rin.data());
      break;
    }

    case kTypeFreeText: {
      std::int32_t length = in[0];
      s.ints[0] = length;
      s.nInt = 1;
      if (sub != 0) {
        s.ints[1] = sub;
        s.nInt = 2;
      }
      if (ni >= 2 && in[1] == 1) {
        s.ints[2] = 1;
        s.nInt = 3;
      }
      if (length < 1) length = s.ints[0] = 1;
      if (length > kMaxFreeText) return f.raise(code::kInternal);
      // The L characters run on through the texts; the last piece is blank-padded.
      const std::int32_t pieces = (length + kTextLength - 1) / kTextLength;
      for (std::int32_t i = 1; i <= pieces; ++i) {
        const std::int32_t n = std::min(kTextLength, length - kTextLength * (i - 1));
        s.setText(i, TextIn{strs.chars + kTextLength * (i - 1), n});
      }
      s.nStr = pieces;
      break;
    }

    case kTypeLabelSet:
      s.ints[0] = sub;
      s.ints[1] = in[0];
      s.nInt = 2;
      for (std::int32_t i = 1; i <= ns; ++i) s.setText(i, textOf(strs, i));
      s.nStr = ns;
      break;

    default:
      break;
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
