// The import table: every imported routine with its provider, and the typed services declared so far.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "gdt/calling.hpp"

namespace gdt::imp {

enum class Provider : std::uint8_t { Host, HostUpdate, Sibling };

// Import index of each routine, in import-table order.
enum class Id : std::uint16_t {
#define GDT_IMPORT(name, provider) name,
#include "host/import_names.inc"
#undef GDT_IMPORT
  Count
};

struct ImportName {
  std::string_view name;  // lower case
  Provider provider;
};

inline constexpr std::array<ImportName, static_cast<std::size_t>(Id::Count)> kImports = {{
#define GDT_IMPORT(name, provider) {#name, Provider::provider},
#include "host/import_names.inc"
#undef GDT_IMPORT
}};

[[nodiscard]] constexpr std::uint32_t index(Id id) { return static_cast<std::uint32_t>(id); }

// Whether a service takes the error word as its last argument (and so can fail).
enum class ErrWord : std::uint8_t { No, Yes };

// The signature of every service declared so far: gdt::sig::<name>.
namespace sig {
#define GDT_SERVICE(name, errWord, ret, params) using name = ret params;
#include "host/services.def"
#undef GDT_SERVICE
}  // namespace sig

// Static facts about a declared service, for the stubs and the host's registry.
template <Id I>
struct Service;
#define GDT_SERVICE(name_, errWord, ret, params)     \
  template <>                                        \
  struct Service<Id::name_> {                        \
    using Sig = sig::name_;                          \
    static constexpr std::string_view name = #name_; \
    static constexpr ErrWord err = ErrWord::errWord; \
  };
#include "host/services.def"
#undef GDT_SERVICE

}  // namespace gdt::imp
