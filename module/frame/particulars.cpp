// Access to the particulars tables for code that does not need them at compile time.
#include "frame/particulars.hpp"

namespace gdt::frame {

std::span<const RoutineParticulars> routineTable() { return kRoutines; }
std::span<const EntryParticulars> entryTable() { return kEntries; }
std::span<const CodeText> codeTable() { return kCodes; }

}  // namespace gdt::frame
