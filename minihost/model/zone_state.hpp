// ---- Projected zones, proximity answers, threaded features and the local axis element ----
// What a fixture gives the host beyond the model's elements for t3grptz (per tolerance: its
// projected zones, each a zone element and a second element, and its zone graphics), girprox
// (per element: the element it answers), gt3qth1 (the elements marked threaded) and gircsa (the
// model's local axis element). Entries of erased elements stay; every reader asks the model
// whether what it names is live.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace minihost::model {

using Id = std::int32_t;

// One projected zone of a tolerance: the zone element (gt3xbm gives its geometry and its factor
// word) and its second element (a line, girmat gives its line record).
struct ProjectedZone {
  Id plane = 0;
  Id line = 0;
  friend bool operator==(const ProjectedZone&, const ProjectedZone&) = default;
};

struct ProjectedZones {
  std::vector<ProjectedZone> zones;  // in zone order
  std::vector<Id> graphics;          // the zone graphics, in order
  friend bool operator==(const ProjectedZones&, const ProjectedZones&) = default;
};

struct ZoneState {
  std::map<Id, ProjectedZones> projected;  // t3grptz, by tolerance
  std::map<Id, Id> proximity;              // girprox, by element
  std::set<Id> threaded;                   // gt3qth1
  Id localAxisElement = 0;                 // gircsa (0: the model has none)
  friend bool operator==(const ZoneState&, const ZoneState&) = default;
};

}  // namespace minihost::model
// ---- end of the projected zones, proximity answers, threaded features and local axes ----
