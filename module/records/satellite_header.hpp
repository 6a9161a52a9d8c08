// Satellite header check and the activity filter shared by the satellite and record readers.
#pragma once

#include <array>
#include <cstdint>

#include "gdt/calling.hpp"
#include "gdt/numbering.hpp"

namespace gdt::records {

struct SatelliteHeader {
  // The name field the host fills, blank-padded; unfilled until a header is read into it.
  std::array<char, kSatelliteNameCapacity> chars;
  [[nodiscard]] TextIn name() const { return {chars.data(), kSatelliteNameCapacity}; }
  // Whether the name begins with the ToleranceSatellite name.
  [[nodiscard]] bool satelliteNamed() const { return startsWith(name(), kSatelliteName); }
  std::int32_t nameLength = 0;
  std::int32_t number = 0;
  std::int32_t kind = 0;
  Element owner = 0;
};

// Reads the header of an application element (type 151). Status 1: `status` holds the code.
[[nodiscard]] int readHeader(const Model& model, Element e, SatelliteHeader& h,
                             std::int32_t& status);

// One step of the walk of an owner's application elements: from `app` (0 = before the first)
// to the next one, with its header read; `app` is 0 at the end of the walk.
[[nodiscard]] int nextApplication(const Model& model, Element owner, Element& app,
                                  SatelliteHeader& h, std::int32_t& status);

// A header of a ToleranceSatellite: its name begins with "TOLERANC.SAT" and its number is above 800.
[[nodiscard]] bool isToleranceSatellite(const SatelliteHeader& h);

// The header check of a satellite argument: host type 151 and a ToleranceSatellite header.
// `valid` is false when the element is no ToleranceSatellite; status 1 when a call failed.
[[nodiscard]] int checkSatellite(const Model& model, Element s, SatelliteHeader& h, bool& valid,
                                 std::int32_t& status);

// The activity value of an owner: its main mark value, taken as 20 when it is below 10 and the
// owner carries data record 92. Satellites are filtered when it is 10 or more.
[[nodiscard]] int activityValue(const Model& model, Element owner, std::int32_t& v,
                                std::int32_t& status);
inline constexpr std::int32_t kActivityThreshold = 10;
inline constexpr std::int32_t kInactive = 1;  // main mark value of an inactive satellite

// Whether satellite `s` passes the activity filter of value `v`.
[[nodiscard]] int passesActivity(const Model& model, Element s, std::int32_t v, bool& passes,
                                 std::int32_t& status);

}  // namespace gdt::records
