// The particulars of every routine and entry point: frame kind, code selection, defaults, names.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace gdt::frame {

// Framed routines open a host execution frame; light routines do not.
enum class Kind : std::uint8_t { Framed, Light };

// How a routine's error path ends.
enum class ExitKind : std::uint8_t {
  Asftier,       // the common error exit (asftier, then status 1 or giufin's answer)
  GueparGueror,  // reports the code it sets through guepar then gueror, asilerr, status 1
  GueparGoOn,    // reports through guepar then gueror, then asftier and asilerr; returns 0
  None,          // no error exit: always returns 0
};

// Code selection for a failed call.
enum class Style : std::uint8_t {
  None,    // no error exit
  Style1,  // PassSet passes, 36/198/200 -> 36, anything else -> 18100
  Style2,  // every code passes unchanged
};

// Codes a style-1 routine passes through unchanged.
struct PassSet {
  std::array<std::int32_t, 6> codes{};
  std::uint8_t count = 0;

  [[nodiscard]] constexpr bool contains(std::int32_t c) const {
    for (std::uint8_t i = 0; i < count; ++i)
      if (codes[i] == c) return true;
    return false;
  }
};

inline constexpr PassSet kStandardPass{{1, 2, 3, 7}, 4};
inline constexpr PassSet kPass7{{7}, 1};
inline constexpr PassSet kPass17{{1, 7}, 2};
inline constexpr PassSet kPass127{{1, 2, 7}, 3};
inline constexpr PassSet kPass1237_18105{{1, 2, 3, 7, 18105}, 5};
inline constexpr PassSet kPass1237_18105_18150{{1, 2, 3, 7, 18105, 18150}, 6};
inline constexpr PassSet kPass1237_18105_18154{{1, 2, 3, 7, 18105, 18154}, 6};
inline constexpr PassSet kPass17_402_403{{1, 7, 402, 403}, 4};
inline constexpr PassSet kPass17_199{{1, 7, 199}, 3};
inline constexpr PassSet kNoPass{};

// What a routine or entry writes at +0 of the ErrorContext at entry.
enum class NameWrite : std::uint8_t {
  OwnUpper,  // its own name in upper case
  Text,      // the text given in `written` (lower-case names, shared names)
  Nothing,   // writes nothing: the last framed routine's name stays
};

// Particulars of one routine body (shared by all its entry points).
struct RoutineParticulars {
  std::string_view routine;  // system name, lower case
  Kind kind;
  ExitKind exit;
  Style style;
  PassSet pass;                  // meaningful for Style1 only
  std::int32_t defaultCode;      // 0 = no default code
  bool callsAsilerr;             // false for the few routines that never call asilerr
  std::string_view stepMarkers;  // documentation of the StepMarker values ("" = always 0)
};

// One name under which a routine body is entered.
struct EntryParticulars {
  std::string_view entry;    // system name, lower case
  std::string_view routine;  // the body it enters
  std::int8_t mode;          // EntrySelector value (0 for the routine's own name)
  NameWrite nameWrite;
  std::string_view written;  // for NameWrite::Text: exactly what is written (up to 8)
  bool exported;             // in the export table
};

// One row of the code and message table. A code can carry a different text in
// different routines; `routines` lists the routines (space separated) for which
// this row's text holds, "*" for every routine not named in another row, "(mapped)" for the
// style-1 code selection alone.
struct CodeText {
  std::int32_t code;
  std::string_view text;  // "AUCUN" when the code has no text
  std::string_view routines;
};

// Routines whose ErrorMessage starts blank instead of "AUCUN" (all their entries).
inline constexpr std::array<std::string_view, 1> kBlankMessageRoutines = {"gt3elw"};

std::span<const RoutineParticulars> routineTable();
std::span<const EntryParticulars> entryTable();
std::span<const CodeText> codeTable();

}  // namespace gdt::frame

#include "frame/particulars_table.hpp"
