// The drafting parameters of the current drafting standard that the module reads or forces: each
// with its value type and count, as one catalogue that module and host share. A parameter is
// named by a typed constant, so that its values are a std::array of the right type and count.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gdt/calling.hpp"

namespace gdt::drafting {

// The host's value type codes.
inline constexpr std::int32_t kIntegers = 4;
inline constexpr std::int32_t kDoubles = 8;
inline constexpr std::int32_t kText = 18;  // a text of 16 characters, blank-padded

template <class T>
inline constexpr std::int32_t kTypeOf = 0;
template <>
inline constexpr std::int32_t kTypeOf<std::int32_t> = kIntegers;
template <>
inline constexpr std::int32_t kTypeOf<double> = kDoubles;
template <>
inline constexpr std::int32_t kTypeOf<Text16> = kText;

// One parameter: its name (8 characters on the host's side, blank-padded) and, in its type, the
// type and count of its values.
template <class T, std::size_t N>
struct Parameter {
  static_assert(kTypeOf<T> != 0 && N >= 1 && N <= 22);
  using Value = T;
  using Values = std::array<T, N>;
  static constexpr std::int32_t kType = kTypeOf<T>;
  static constexpr std::int32_t kCount = static_cast<std::int32_t>(N);
  std::string_view name;
};

namespace param {
// Forced by the module (and put back).
inline constexpr Parameter<double, 1> kIafhau{"IAFHAU"};
inline constexpr Parameter<double, 12> kIashau{"IASHAU"};
inline constexpr Parameter<double, 1> kIstdis{"ISTDIS"};
inline constexpr Parameter<std::int32_t, 1> kSappli{"SAPPLI"};
inline constexpr Parameter<std::int32_t, 1> kSchsym{"SCHSYM"};
inline constexpr Parameter<double, 2> kSdepas{"SDEPAS"};
inline constexpr Parameter<double, 1> kSlapps{"SLAPPS"};
inline constexpr Parameter<double, 1> kSlavps{"SLAVPS"};
inline constexpr Parameter<double, 2> kSlonlc2{"SLONLC2"};
inline constexpr Parameter<std::int32_t, 1> kSmecha{"SMECHA"};
inline constexpr Parameter<std::int32_t, 1> kSnmsb2{"SNMSB2"};
inline constexpr Parameter<std::int32_t, 1> kSnmsd2{"SNMSD2"};
inline constexpr Parameter<std::int32_t, 1> kSortie{"SORTIE"};
inline constexpr Parameter<std::int32_t, 2> kSoulib{"SOULIB"};
inline constexpr Parameter<std::int32_t, 22> kSprosu{"SPROSU"};
inline constexpr Parameter<std::int32_t, 1> kSptact{"SPTACT"};
inline constexpr Parameter<std::int32_t, 1> kUfraco{"UFRACO"};
inline constexpr Parameter<std::int32_t, 1> kUftole{"UFTOLE"};
inline constexpr Parameter<std::int32_t, 12> kUgraph{"UGRAPH"};
inline constexpr Parameter<std::int32_t, 1> kUgrprg{"UGRPRG"};
inline constexpr Parameter<std::int32_t, 7> kUjnmen{"UJNMEN"};
inline constexpr Parameter<std::int32_t, 1> kUmobas{"UMOBAS"};
inline constexpr Parameter<std::int32_t, 1> kUnbsub{"UNBSUB"};
inline constexpr Parameter<std::int32_t, 1> kUnbwho{"UNBWHO"};
inline constexpr Parameter<std::int32_t, 3> kUnmenc2{"UNMENC2"};
inline constexpr Parameter<std::int32_t, 4> kUnmfaf{"UNMFAF"};
inline constexpr Parameter<std::int32_t, 1> kUparti{"UPARTI"};
inline constexpr Parameter<std::int32_t, 1> kUscsub{"USCSUB"};
inline constexpr Parameter<std::int32_t, 1> kUspher{"USPHER"};
inline constexpr Parameter<std::int32_t, 1> kUsypos{"USYPOS"};
inline constexpr Parameter<double, 6> kUvapre{"UVAPRE"};
inline constexpr Parameter<std::int32_t, 1> kUvisua{"UVISUA"};
inline constexpr Parameter<std::int32_t, 1> kUvuwta{"UVUWTA"};
// Only read.
inline constexpr Parameter<std::int32_t, 1> kSencco{"SENCCO"};
inline constexpr Parameter<double, 1> kSencep{"SENCEP"};
inline constexpr Parameter<std::int32_t, 1> kSgomme{"SGOMME"};
inline constexpr Parameter<double, 2> kSinnen{"SINNEN"};
inline constexpr Parameter<std::int32_t, 1> kSnmsc2{"SNMSC2"};
inline constexpr Parameter<double, 1> kSplclb{"SPLCLB"};
inline constexpr Parameter<std::int32_t, 1> kSrflbe{"SRFLBE"};
inline constexpr Parameter<double, 1> kUgehau{"UGEHAU"};
inline constexpr Parameter<std::int32_t, 1> kUnmdte{"UNMDTE"};
inline constexpr Parameter<std::int32_t, 1> kUnmgec{"UNMGEC"};
inline constexpr Parameter<Text16, 1> kUnmstd{"UNMSTD"};  // the standard's own name; never written
inline constexpr Parameter<std::int32_t, 6> kUnufac{"UNUFAC"};
inline constexpr Parameter<double, 1> kUpacln{"UPACLN"};
}  // namespace param

// A catalogue row: the name, type and count of a parameter, and whether the module forces it.
struct ParameterRow {
  std::string_view name;
  std::int32_t type = 0;
  std::int32_t count = 0;
  bool forced = false;
};

template <class T, std::size_t N>
constexpr ParameterRow row(const Parameter<T, N>& p, bool forced) {
  return {p.name, Parameter<T, N>::kType, Parameter<T, N>::kCount, forced};
}

inline constexpr std::size_t kParameterCount = 46;

// Every parameter, in name order.
inline constexpr std::array<ParameterRow, kParameterCount> kCatalogue{{
    row(param::kIafhau, true),  row(param::kIashau, true),  row(param::kIstdis, true),
    row(param::kSappli, true),  row(param::kSchsym, true),  row(param::kSdepas, true),
    row(param::kSencco, false), row(param::kSencep, false), row(param::kSgomme, false),
    row(param::kSinnen, false), row(param::kSlapps, true),  row(param::kSlavps, true),
    row(param::kSlonlc2, true), row(param::kSmecha, true),  row(param::kSnmsb2, true),
    row(param::kSnmsc2, false), row(param::kSnmsd2, true),  row(param::kSortie, true),
    row(param::kSoulib, true),  row(param::kSplclb, false), row(param::kSprosu, true),
    row(param::kSptact, true),  row(param::kSrflbe, false), row(param::kUfraco, true),
    row(param::kUftole, true),  row(param::kUgehau, false), row(param::kUgraph, true),
    row(param::kUgrprg, true),  row(param::kUjnmen, true),  row(param::kUmobas, true),
    row(param::kUnbsub, true),  row(param::kUnbwho, true),  row(param::kUnmdte, false),
    row(param::kUnmenc2, true), row(param::kUnmfaf, true),  row(param::kUnmgec, false),
    row(param::kUnmstd, false), row(param::kUnufac, false), row(param::kUpacln, false),
    row(param::kUparti, true),  row(param::kUscsub, true),  row(param::kUspher, true),
    row(param::kUsypos, true),  row(param::kUvapre, true),  row(param::kUvisua, true),
    row(param::kUvuwta, true),
}};

// The position of a name in the catalogue (its significant characters), kParameterCount when it
// has none. Binary search: the catalogue is in name order.
constexpr std::size_t indexOf(std::string_view name) {
  std::size_t lo = 0, hi = kParameterCount;
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (kCatalogue[mid].name < name) lo = mid + 1;
    else hi = mid;
  }
  return lo < kParameterCount && kCatalogue[lo].name == name ? lo : kParameterCount;
}

static_assert(
    [] {
      for (std::size_t i = 1; i < kParameterCount; ++i)
        if (!(kCatalogue[i - 1].name < kCatalogue[i].name)) return false;
      return true;
    }(),
    "the catalogue is in name order");

// The standard counts as American when its name begins with "ANSI" or "ASME".
[[nodiscard]] constexpr bool americanStandard(std::string_view standard) {
  return standard.substr(0, 4) == "ANSI" || standard.substr(0, 4) == "ASME";
}
// Some frame choices test "ASME" alone.
[[nodiscard]] constexpr bool asmeStandard(std::string_view standard) {
  return standard.substr(0, 4) == "ASME";
}

}  // namespace gdt::drafting
