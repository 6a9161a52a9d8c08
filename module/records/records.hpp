// The module's internal entry points of the satellite and record readers.
#pragma once

#include <array>
#include <cstdint>

#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/classification.hpp"
#include "gdt/numbering.hpp"
#include "host/stubs.hpp"

namespace gdt {

// Next satellite of an element and of its related elements, without the activity filter.
[[nodiscard]] int gt3st1(const std::int32_t& model, const std::int32_t& element,
                         const std::int32_t& current, std::int32_t& next, std::int32_t& end,
                         std::int32_t& err);
// Next satellite of an owner: activity filter only (gt3st4), no filter (gt3st3).
[[nodiscard]] int gt3st4(const std::int32_t& model, const std::int32_t& owner,
                         const std::int32_t& current, std::int32_t& next, std::int32_t& end,
                         std::int32_t& err);
[[nodiscard]] int gt3st3(const std::int32_t& model, const std::int32_t& owner,
                         const std::int32_t& current, std::int32_t& next, std::int32_t& end,
                         std::int32_t& err);
// The satellite of an owner with a given number (the owner comes back for number 102).
[[nodiscard]] int gt3rs1(const std::int32_t& model, std::int32_t& owner, const std::int32_t& number,
                         std::int32_t& satellite, std::int32_t& err);

// Type rules. gt3qee: whether an element has a size (first) and whether that size is one the
// size-tolerance rules measure as a diameter (second). t3gxnbl (light): whether a tolerance of
// type T and subtype S on an element keeps its default presentation (1).
[[nodiscard]] int gt3qee(const std::int32_t& model, const std::int32_t& element,
                         std::int32_t& first, std::int32_t& second, std::int32_t& err);
[[nodiscard]] int t3gxnbl(const std::int32_t& model, const std::int32_t& type,
                          const std::int32_t& subtype, const std::int32_t& element,
                          std::int32_t& flag, std::int32_t& err);

// An element and the elements of its set connected to it (a new list, the caller's).
[[nodiscard]] int gt3rspa(const std::int32_t& model, const std::int32_t& element,
                          std::int32_t& count, std::int32_t& stack, std::int32_t& err);

namespace records {

// The name of the current drafting standard ("UNMSTD", 16 characters; its first four name it) and
// the context word its read gives. 1 when gylin2 or gyrcpn failed, its code in `status`.
[[nodiscard]] int draftingStandard(const Model& model, Text16& name, std::int32_t& context,
                                   std::int32_t& status);

// The classification of `e` by gt3rcl (count 0), or by gt3rc1 with its count word. A failure
// leaves its code in the status word.
[[nodiscard]] inline int classify(frame::Frame& f, const Model& model, Element e,
                                  Classification& c) {
  c.count = 0;
  return gt3rcl(model, e, c.featureClass, c.featureCase, c.flag, c.featureCode, c.work, f.status);
}
[[nodiscard]] inline int classifyCounted(frame::Frame& f, const Model& model, Element e,
                                         Classification& c) {
  return gt3rc1(model, e, c.featureClass, c.featureCase, c.flag, c.featureCode, c.work, c.count,
                f.status);
}

// A ToleranceRecord read whole with gt3rto, into buffers of the reader's size.
struct WholeRecord {
  Element owner = 0;
  std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
  std::array<std::int32_t, kRecordInts> ints{};
  std::array<double, kRecordReals> reals{};
  FixedText<8 * kRecordTexts> texts;

  [[nodiscard]] int read(const Model& model, Element satellite, std::int32_t& status) {
    return gt3rto(model, satellite, owner, type, subtype, nInt, ints.data(), nReal, reals.data(),
                  nStr, Text{texts.chars, 8}, status);
  }
};

// Record integer k (from 1) of a record, 0 when it has fewer.
[[nodiscard]] inline std::int32_t recordInt(const WholeRecord& r, std::int32_t k) {
  return r.nInt >= k && k >= 1 && k <= kRecordInts ? r.ints[static_cast<std::size_t>(k - 1)] : 0;
}

// The switch integer of a record, as gt3qzp takes it: record integer 2 of a type-2 record,
// record integer 3 of a type-4 one (0 for the other types, whose zones have no direction).
[[nodiscard]] inline std::int32_t switchInteger(const WholeRecord& r) {
  if (r.type == kTypeForm) return recordInt(r, 2);
  if (r.type == kTypeLocation) return recordInt(r, 3);
  return 0;
}

}  // namespace records

}  // namespace gdt
