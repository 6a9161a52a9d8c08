// The definition check (GT3VTL): a ToleranceDefinition handed, in the form each checker takes,
// to the check of its record type, the already-defined answer turned into an error (datum
// family) or a warning (types 2 to 4), and the WarningList the checks filled returned to the
// caller. It writes nothing to the model.
//
// A checker's code passes on unchanged (the checker reported it); the dispatcher's own calls,
// crcsup and the append of warning 18124, map theirs the common way.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "definition/definition.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/numbering.hpp"
#include "gdt/tolerance_definition.hpp"
#include "host/stubs.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;

constexpr std::int32_t kField = kToleranceTextLength;

constexpr std::int32_t kFirstTargetSubtype = 111, kLastTargetSubtype = 113;

// The datum check's own refusals once it has answered "already defined": the dispatcher's
// 18126 stands in their place. A failed call's code passes on as it is.
constexpr bool refusalAfterAnswer(Code c) {
  return c == code::kBadLabel || c == code::kLabelTaken || c == code::kForbiddenLetter ||
         c == code::kNotEnoughTargets;
}

}  // namespace

// Checks a ToleranceDefinition (type, subtype, nInt 0..6 integers, nReal 0..3 reals, nStr 0..24
// texts of 8 characters) for `owner` before it is written. Result 0: accepted, with the
// warnings in the six WarningList handles (new stacks, the caller's); 1: refused or failed, the
// six handles 0, except for 18126, where they hold the warnings the datum check appended.
int gt3vtl(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& type,
           const std::int32_t& subtype, const std::int32_t& nInt, const std::int32_t* ints,
           const std::int32_t& nReal, const double* reals, const std::int32_t& nStr, TextIn strs,
           std::int32_t& codes, std::int32_t& counts, std::int32_t& intStack,
           std::int32_t& realStack, std::int32_t& textStack, std::int32_t& lengthStack,
           std::int32_t& err) {
  // The inputs are read before the outputs are cleared: they may share a variable.
  const Model m = model;
  const Element o = owner;
  const std::int32_t t = type, sub = subtype, ni = nInt, nr = nReal, ns = nStr;
  // The definition as the checkers see it: values not given are 0, 0.0 and blank.
  const bool fit = kDefinitionBounds.fit(ni, ints, nr, reals, ns, strs);
  const ToleranceDefinition b =
      fit ? copyDefinition(t, sub, ni, ints, nr, reals, ns, strs) : ToleranceDefinition{};
  Frame f(spec("gt3vtl"), err);
  codes = counts = intStack = realStack = textStack = lengthStack = 0;
  std::int32_t answer = 0;
  if (!fit) return f.raise(code::kBadArgument);

  const std::int32_t empty[1] = {0};
  const std::int32_t noExclusions = 0;
  const auto significant = [&](std::int32_t& length) {
    length = 0;
    return ns >= 1 && crcsup(b.strs.in(), kField, length, f.status);
  };

  switch (t) {
    case kTypeDatum: {
      if (sub >= kFirstTargetSubtype && sub <= kLastTargetSubtype) break;
      std::int32_t length = 0;
      if (significant(length)) return f.fail();
      const int r = gt3vrf(m, o, sub, b.strs.in(), length, answer, codes, counts, intStack,
                           realStack, textStack, lengthStack, f.status);
      if (answer == 1 && (r == kGoOn || refusalAfterAnswer(f.status)))
        return f.raise(code::kAlreadyDefined);
      if (r != kGoOn) return f.pass();
      return f.done();  // the datum family gives no warning 18124
    }
    case kTypeForm: {
      const std::int32_t more = nr < 2 || b.reals[1] == 0.0 ? 0 : (nr == 2 ? 1 : 2);
      if (gt3vtf(m, o, sub, b.ints[1], b.ints[0], b.reals[0], more, b.reals.data() + 1,
                 noExclusions, empty, answer, codes, counts, intStack, realStack, textStack,
                 lengthStack, f.status))
        return f.pass();
      break;
    }
    case kTypeSize: {
      const std::int32_t kind = ns < 1 ? 1 : 2;
      std::int32_t length = 0;
      if (significant(length)) return f.fail();
      const bool thread = ns >= 1 && b.strs.text(1) == choice::kThread;
      std::array<char, 2 * kField> texts{};
      texts.fill(' ');
      std::copy_n(b.strs.chars.chars, kField, texts.begin());
      if (thread) std::copy_n(b.strs.chars.chars + kField, kField, texts.begin() + kField);
      std::array<double, 3> values{b.reals[0], b.reals[1], 0.0};
      if (thread) values[2] = nr < 3 ? 1.0 : b.reals[2];
      if (gt3vtd(m, o, sub, kind, TextIn{texts.data(), kField}, length, values.data(), noExclusions,
                 empty, answer, codes, counts, intStack, realStack, textStack, lengthStack,
                 f.status))
        return f.pass();
      break;
    }
    case kTypeLocation: {
      const std::int32_t more = nr < 2 || b.reals[1] == 0.0 ? 0 : 1;
      // A sixth integer is used by no check: the checker is given what its buffer holds.
      const std::int32_t n = std::min(ni, kDefinitionIntsRead);
      if (gt3vtp(m, o, sub, n, b.ints.data(), nr, b.reals.data(), more, noExclusions, empty, answer,
                 codes, counts, intStack, realStack, textStack, lengthStack, f.status))
        return f.pass();
      break;
    }
    case kTypeFreeText:
    case kTypeLabelSet: break;
    default: return f.raise(code::kWrongTypeOfTolerance);
  }

  if (answer == 1) {
    const std::int32_t none = 0;
    const std::int32_t noInts[1] = {0};
    const double noReals[1] = {0.0};
    const std::int32_t noLengths[1] = {0};
    if (t3gawrn(code::kAlreadyDefinedWarning, none, noInts, none, noReals, none, " ", noLengths,
                codes, counts, intStack, realStack, textStack, lengthStack, f.status))
      return f.fail();  // t3gawrn has released the list
  }
  return f.done();
}

}  // namespace gdt
