// The host's registry of services: what the resolver hands to each import record.
#pragma once

#include <cstdint>
#include <string_view>

#include "gdt/descriptor.hpp"

namespace minihost {

// The import index of the routine named `name` (lower case), kImportCount for none. A scan of
// the import table: for setting up, never on a call.
std::uint32_t importIndex(std::string_view name);

// The routine for the import named `name` (lower case): the host's service when it provides
// it, otherwise a stub that fails with code::kNotProvided and names the service in the log.
gdt::desc::AnyRoutine serviceFor(std::string_view name);

// Whether the host provides the service (withdrawn ones included).
bool provides(std::string_view name);

// Whether the service takes an error word, and so reports a status that can be failed.
bool reportsStatus(std::string_view name);

}  // namespace minihost
