// The module's internal entry points of the satellite and record readers.
#pragma once

#include <cstdint>

#include "frame/routines.hpp"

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

}  // namespace gdt
