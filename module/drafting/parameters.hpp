// Drafting parameters for the module: the typed reads and writes of the catalogue's parameters,
// the reader of an entry of a parameter table and the walk of the numbered entries, and the two
// brackets a routine that draws puts around its output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "frame/frame.hpp"
#include "gdt/calling.hpp"
#include "gdt/drafting_parameters.hpp"
#include "host/stubs.hpp"

namespace gdt::drafting {

// Reads parameter `p` of the current standard into `values`; its type and count are the
// catalogue's, so no other buffer can be passed.
template <class T, std::size_t N>
[[nodiscard]] int read(const Model& model, const Parameter<T, N>& p, std::array<T, N>& values,
                       std::int32_t& status) {
  const Text8 name(p.name);
  const std::int32_t type = Parameter<T, N>::kType, count = Parameter<T, N>::kCount;
  std::int32_t context = 0;
  return gyrcpn(model, name, type, count, values.data(), context, status);
}

// Writes every value of parameter `p` of the current standard.
template <class T, std::size_t N>
[[nodiscard]] int write(const Model& model, const Parameter<T, N>& p,
                        const std::array<T, N>& values, std::int32_t& status) {
  const Text8 name(p.name);
  const std::int32_t type = Parameter<T, N>::kType, count = Parameter<T, N>::kCount;
  return gymcpn(model, name, type, count, values.data(), status);
}

// The parameter tables the module reads.
inline constexpr std::int32_t kNumberedEntries = 1;  // the entries "UNMENC2" and "UJNMEN" point to
inline constexpr std::int32_t kNumberFormats = 3;    // numeric display formats
inline constexpr std::int32_t kSizeDisplays = 4;     // the display entries of size tolerances

// One entry of a parameter table, read at a cursor: its name, its counts and its values, in local
// buffers of 17 doubles, 20 integers and 3 texts (with their 3 integers), or in host work arrays
// (held by the frame) for an entry larger than that: count + 1 doubles (gialr8) or integers
// (giali4); for more than 3 texts, count texts of 16 (gialcn) and count integers (giali4). The
// arrays go with release(), with the next read, or with the frame's exit; a reader releases them
// as soon as it has taken what it needs, so that no two entries' arrays are held at once.
class TableEntry {
 public:
  static constexpr std::int32_t kLocalReals = 17;
  static constexpr std::int32_t kLocalInts = 20;
  static constexpr std::int32_t kLocalTexts = 3;

  // What made read() fail: a read of the entry, or a work array that could not be had.
  enum class Failure : std::uint8_t { None, Read, Array };

  explicit TableEntry(frame::Frame& f) : f_(f) {}
  TableEntry(const TableEntry&) = delete;
  TableEntry& operator=(const TableEntry&) = delete;

  // Reads the entry of table `kind` at `cursor` (gyrpnm, gyrpin, gyrpds), after releasing the
  // arrays of the entry read before. 1 on failure, with the code in the frame's status word and
  // failure() telling which kind; the entry then reads as empty (arrays already taken stay held
  // until release() or the frame's exit).
  [[nodiscard]] int read(std::int32_t kind, std::int32_t cursor);
  // Releases the work arrays of the entry now (giares): its values are gone with them, whatever
  // its size, and its name stays. Each array is released and forgotten even when one fails; 1
  // then, with the first failure's code in the status word and failure() Read.
  [[nodiscard]] int release();

  [[nodiscard]] Failure failure() const { return failure_; }
  [[nodiscard]] const Text16& name() const { return name_; }
  [[nodiscard]] std::int32_t reals() const { return nReal_; }
  [[nodiscard]] std::int32_t integers() const { return nInt_; }
  [[nodiscard]] std::int32_t texts() const { return nText_; }
  // Values counted from 1; 0 (a blank text) past the count.
  [[nodiscard]] double real(std::int32_t k) const;
  [[nodiscard]] std::int32_t integer(std::int32_t k) const;
  [[nodiscard]] TextIn text(std::int32_t k) const;
  [[nodiscard]] std::int32_t textInteger(std::int32_t k) const;

 private:
  frame::Frame& f_;
  Failure failure_ = Failure::None;
  Text16 name_;
  std::int32_t nReal_ = 0, nInt_ = 0, nText_ = 0;
  std::array<double, kLocalReals> reals_{};
  std::array<std::int32_t, kLocalInts> ints_{};
  std::array<Text16, kLocalTexts> texts_{};
  std::array<std::int32_t, kLocalTexts> textInts_{};
  // Work arrays of an entry larger than the local buffers (0 = none), and where they lie.
  Handle realArray_ = 0, intArray_ = 0, textArray_ = 0, textIntArray_ = 0;
  double* bigReals_ = nullptr;
  std::int32_t* bigInts_ = nullptr;
  char* bigTexts_ = nullptr;
  std::int32_t* bigTextInts_ = nullptr;

  [[nodiscard]] int failed(Failure why) {
    failure_ = why;
    return kFailed;
  }
};

}  // namespace gdt::drafting
