// The host exits that this module leaves empty.
#include "frame/routines.hpp"

namespace gdt {

// GT3XX4 to GT3XX9: generic model operations this module takes no part in. They read no
// argument and change nothing, the error word included.
int gt3xx4(std::int32_t& /*err*/) { return kGoOn; }
int gt3xx5(std::int32_t& /*err*/) { return kGoOn; }
int gt3xx6(std::int32_t& /*err*/) { return kGoOn; }
int gt3xx7(std::int32_t& /*err*/) { return kGoOn; }
int gt3xx8(std::int32_t& /*err*/) { return kGoOn; }
int gt3xx9(std::int32_t& /*err*/) { return kGoOn; }

// Kept for the host's exit family; nothing calls it.
[[nodiscard]] int gt3esca(std::int32_t& /*err*/) { return kGoOn; }

}  // namespace gdt
