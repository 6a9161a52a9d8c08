// The drafting standards of a model and their parameter tables.
#include "minihost/model/drafting_state.hpp"

#include <utility>

namespace minihost::model {

namespace {

using drafting_layout::kLayout;

// The offset of `row`'s values when the row is of `type`, -1 otherwise.
std::int32_t offsetOf(std::size_t row, std::int32_t type) {
  // The range is tested before the type, because the type test already reads the catalogue at
  // `row`.
  if (row >= gdt::drafting::kParameterCount) return -1;
  if (gdt::drafting::kCatalogue[row].type != type) return -1;
  return kLayout.offset[row];
}

template <class T, std::size_t N>
std::span<T> valuesAt(std::array<T, N>& values, std::size_t row, std::int32_t type) {
  // Integer and double rows each count their offsets from 0, so an offset alone fits either array.
  // Only the type test in offsetOf stops a double row's offset from being used on the integers.
  const std::int32_t at = offsetOf(row, type);
  if (at < 0) return {};
  const auto count = static_cast<std::size_t>(gdt::drafting::kCatalogue[row].count);
  return std::span<T>(values).subspan(static_cast<std::size_t>(at), count);
}

// The place of table `kind` among a standard's tables, kTableKinds.size() for none.
std::size_t tableIndex(std::int32_t kind) {
  for (std::size_t i = 0; i < kTableKinds.size(); ++i)
    if (kTableKinds[i] == kind) return i;
  return kTableKinds.size();
}

}  // namespace

std::string_view trimmedName(std::string_view name, std::size_t length) {
  // The cut comes before the blanks go. "AB  CD" cut to 4 characters is "AB  ", which then becomes
  // "AB".
  name = name.substr(0, length);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

std::int32_t ParameterTable::put(TableEntry entry) {
  // `entry` is a copy, so trimming it and then refusing leaves the table as it was. A name is
  // measured after trimming, a text with its trailing blanks.
  const std::string_view name = trimmedName(entry.name, entry.name.size());
  if (name.empty() || name.size() > kEntryNameLength) return 0;
  if (entry.texts.size() != entry.textInts.size()) return 0;
  for (std::string& t : entry.texts) {
    if (t.size() > kEntryNameLength) return 0;
    t = std::string(trimmedName(t, t.size()));
  }
  entry.name = std::string(name);
  if (const auto found = byName_.find(entry.name); found != byName_.end()) {
    // The new entry takes the old one's place, so its cursor and the index byName_ stay right.
    entries_[static_cast<std::size_t>(found->second - 1)] = std::move(entry);
    return found->second;
  }
  const auto cursor = static_cast<std::int32_t>(entries_.size() + 1);
  // The name is indexed before the entry is moved from, since the move may empty entry.name.
  byName_.emplace(entry.name, cursor);
  entries_.push_back(std::move(entry));
  return cursor;
}

const TableEntry* ParameterTable::at(std::int32_t cursor) const {
  if (cursor < 1 || cursor > size()) return nullptr;
  return &entries_[static_cast<std::size_t>(cursor - 1)];
}

TableEntry* ParameterTable::at(std::int32_t cursor) {
  return const_cast<TableEntry*>(std::as_const(*this).at(cursor));
}

std::int32_t ParameterTable::cursorOf(std::string_view name) const {
  const auto found = byName_.find(trimmedName(name, name.size()));
  return found == byName_.end() ? 0 : found->second;
}

std::span<std::int32_t> DraftingStandard::ints(std::size_t row) {
  return valuesAt(intValues, row, gdt::drafting::kIntegers);
}
std::span<const std::int32_t> DraftingStandard::ints(std::size_t row) const {
  // The cast only reaches the shared look-up, which writes nothing, and the result turns back into
  // a span of const values.
  return const_cast<DraftingStandard&>(*this).ints(row);
}
std::span<double> DraftingStandard::reals(std::size_t row) {
  return valuesAt(realValues, row, gdt::drafting::kDoubles);
}
std::span<const double> DraftingStandard::reals(std::size_t row) const {
  return const_cast<DraftingStandard&>(*this).reals(row);
}

ParameterTable* DraftingStandard::table(std::int32_t kind) {
  const std::size_t i = tableIndex(kind);
  return i < tables_.size() ? &tables_[i] : nullptr;
}
const ParameterTable* DraftingStandard::table(std::int32_t kind) const {
  return const_cast<DraftingStandard&>(*this).table(kind);
}

// current_ is set from standards_, which therefore has to stay declared before it in the class.
DraftingState::DraftingState()
    : current_(standards_.emplace(std::string(kFirstStandard), DraftingStandard{}).first) {}

DraftingStandard& DraftingState::select(std::string_view name) {
  // Only the first 16 characters count here, whereas find compares the whole trimmed name. A name
  // of 20 letters can thus be selected, yet find gives null for those 20 letters.
  const std::string_view key = trimmedName(name, kStandardNameLength);
  if (key.empty()) return current();
  // current_ may be end() for a moment; the next step gives it a real entry before current() reads
  // it.
  current_ = standards_.find(key);
  if (current_ == standards_.end())
    current_ = standards_.emplace(std::string(key), DraftingStandard{}).first;
  return current();
}

DraftingStandard* DraftingState::find(std::string_view name) {
  const auto found = standards_.find(trimmedName(name, name.size()));
  return found == standards_.end() ? nullptr : &found->second;
}
const DraftingStandard* DraftingState::find(std::string_view name) const {
  return const_cast<DraftingState&>(*this).find(name);
}

}  // namespace minihost::model
