// ---- Drafting standards and parameter tables of the host ----
// Per model, the drafting standards by name (up to 16 characters), one of them current. A
// standard holds the values of every parameter of the catalogue (gdt/drafting_parameters.hpp),
// each at a fixed place in one array of integers and one of doubles; its "UNMSTD" is its own name
// and is stored nowhere else. It also holds its parameter tables of kinds 1, 3 and 4: entries in
// table order, cursors 1..n, each name unique within its table. A standard made on demand holds
// the host's defaults: every value 0 and no table entry.
//
// Look-ups: a standard by name O(log n), a parameter by name O(log 46) then O(1), a table entry
// by cursor O(1) and by name O(log n).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "gdt/drafting_parameters.hpp"

namespace minihost::model {

inline constexpr std::size_t kStandardNameLength = 16;  // of a standard's name, blank-padded
inline constexpr std::size_t kEntryNameLength = 16;     // of a table entry's name and texts

namespace drafting_layout {
using gdt::drafting::kCatalogue;
using gdt::drafting::kParameterCount;

// Where each catalogue row's values lie: the offset into the integers or the doubles by its
// type (-1 for the text "UNMSTD"), and how many values of each kind there are.
struct Layout {
  std::array<std::int32_t, kParameterCount> offset{};
  std::int32_t ints = 0, reals = 0;
};
inline constexpr Layout kLayout = [] {
  Layout l;
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    const gdt::drafting::ParameterRow& r = kCatalogue[i];
    if (r.type == gdt::drafting::kIntegers) {
      l.offset[i] = l.ints;
      l.ints += r.count;
    } else if (r.type == gdt::drafting::kDoubles) {
      l.offset[i] = l.reals;
      l.reals += r.count;
    } else {
      l.offset[i] = -1;
    }
  }
  return l;
}();
}  // namespace drafting_layout

inline constexpr auto kParameterInts = static_cast<std::size_t>(drafting_layout::kLayout.ints);
inline constexpr auto kParameterReals = static_cast<std::size_t>(drafting_layout::kLayout.reals);

// An entry of a parameter table: its name (without trailing blanks), its doubles, integers and
// texts (each up to 16 characters, without trailing blanks) with one integer per text. A
// numeric display format (kind 3) also keeps the LeadingZeroMode tculsf decodes.
struct TableEntry {
  std::string name;
  std::vector<double> reals;
  std::vector<std::int32_t> ints;
  std::vector<std::string> texts;
  std::vector<std::int32_t> textInts;  // as many as texts
  std::int32_t leadingZeroMode = 0;
  friend bool operator==(const TableEntry&, const TableEntry&) = default;
};

// One parameter table: entries in table order, by cursor 1..n and by name.
class ParameterTable {
 public:
  // Puts `entry` in the table: in the place of the entry of the same name, else last. Gives its
  // cursor; 0 for a name that is blank or longer than 16 characters, or texts and their integers
  // in unequal numbers (nothing changes then).
  std::int32_t put(TableEntry entry);
  // The entry at `cursor`, null outside 1..size().
  [[nodiscard]] const TableEntry* at(std::int32_t cursor) const;
  TableEntry* at(std::int32_t cursor);
  // The cursor of the entry named `name` (trailing blanks not counted), 0 for none.
  [[nodiscard]] std::int32_t cursorOf(std::string_view name) const;
  [[nodiscard]] std::int32_t size() const { return static_cast<std::int32_t>(entries_.size()); }
  [[nodiscard]] const std::vector<TableEntry>& entries() const { return entries_; }
  void clear() {
    entries_.clear();
    byName_.clear();
  }

 private:
  std::vector<TableEntry> entries_;
  std::map<std::string, std::int32_t, std::less<>> byName_;  // name -> cursor
};

// The table kinds a standard holds.
inline constexpr std::array<std::int32_t, 3> kTableKinds{1, 3, 4};

// One drafting standard: the values of its parameters and its tables.
class DraftingStandard {
 public:
  // The values of catalogue row `row` (gdt::drafting::indexOf): of an integer row in ints(), of
  // a double row in reals(); empty for another row.
  std::span<std::int32_t> ints(std::size_t row);
  [[nodiscard]] std::span<const std::int32_t> ints(std::size_t row) const;
  std::span<double> reals(std::size_t row);
  [[nodiscard]] std::span<const double> reals(std::size_t row) const;

  // Typed: the values of parameter `p` (not "UNMSTD", which is the standard's name).
  template <class T, std::size_t N>
  [[nodiscard]] std::array<T, N> get(const gdt::drafting::Parameter<T, N>& p) const {
    static_assert(!std::is_same_v<T, gdt::Text16>, "the standard's name is its key");
    std::array<T, N> out{};
    const auto from = valuesOf<T>(gdt::drafting::indexOf(p.name));
    for (std::size_t i = 0; i < N && i < from.size(); ++i) out[i] = from[i];
    return out;
  }
  template <class T, std::size_t N>
  void set(const gdt::drafting::Parameter<T, N>& p, const std::array<T, N>& values) {
    static_assert(!std::is_same_v<T, gdt::Text16>, "the standard's name is its key");
    const auto to = valuesOf<T>(gdt::drafting::indexOf(p.name));
    for (std::size_t i = 0; i < N && i < to.size(); ++i) to[i] = values[i];
  }

  // Every value, in catalogue order by kind (the DraftingContext copies them whole).
  std::array<std::int32_t, kParameterInts> intValues{};
  std::array<double, kParameterReals> realValues{};

  // The table of `kind` (1, 3 or 4), null for another kind.
  ParameterTable* table(std::int32_t kind);
  [[nodiscard]] const ParameterTable* table(std::int32_t kind) const;

 private:
  template <class T>
  std::span<T> valuesOf(std::size_t row) {
    if constexpr (std::is_same_v<T, std::int32_t>) return ints(row);
    else return reals(row);
  }
  template <class T>
  [[nodiscard]] std::span<const T> valuesOf(std::size_t row) const {
    if constexpr (std::is_same_v<T, std::int32_t>) return ints(row);
    else return reals(row);
  }

  std::array<ParameterTable, kTableKinds.size()> tables_;
};

// The standards of one model and the current one ("ISO" until another is selected).
class DraftingState {
 public:
  static constexpr std::string_view kFirstStandard = "ISO";

  DraftingState();
  DraftingState(const DraftingState&) = delete;
  DraftingState& operator=(const DraftingState&) = delete;

  // Makes the standard `name` current (trailing blanks not counted, at most 16 characters
  // taken), made of the host's defaults when the model has none of that name; a blank name
  // keeps the current one. Gives the current standard.
  DraftingStandard& select(std::string_view name);
  // The standard named `name` (trailing blanks not counted), null for none.
  DraftingStandard* find(std::string_view name);
  [[nodiscard]] const DraftingStandard* find(std::string_view name) const;

  DraftingStandard& current() { return current_->second; }
  [[nodiscard]] const DraftingStandard& current() const { return current_->second; }
  [[nodiscard]] const std::string& currentName() const { return current_->first; }
  [[nodiscard]] const std::map<std::string, DraftingStandard, std::less<>>& standards() const {
    return standards_;
  }

 private:
  std::map<std::string, DraftingStandard, std::less<>> standards_;
  std::map<std::string, DraftingStandard, std::less<>>::iterator current_;
};

// The name `name` stands for: without trailing blanks, at most `length` characters.
std::string_view trimmedName(std::string_view name, std::size_t length);

}  // namespace minihost::model
// ---- end of the drafting standards and parameter tables ----
