// The creation road of a tolerance, as a host runs it, calling the module only by name through
// the binder: GT3WSA finds or creates the owner on the picked elements, GT3VTL checks the
// definition, the writer entry the caller names stores it. When the check refuses or the write
// fails after GT3WSA created the owner, the owner is removed again (sibling gt3esa), so that a
// failed creation leaves no trace in the model.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "minihost/model/model.hpp"

namespace minihost {
class Binder;
class Host;
}  // namespace minihost

namespace minihost::testing {

// The writer entry that stores the tolerance.
enum class WriterEntry {
  kWts,  // GT3WTS, the ordinary creation
  kWdt,  // GT3WDT, an empty tolerance paired with `partner`
  kWbt,  // GT3WBT, a size tolerance paired with `partner`, reusing a satellite marked 109
  kWat,  // GT3WAT, a size tolerance reusing a satellite marked 108
  kWmt,  // GT3WMT, creation without the representation steps
};

// A ToleranceDefinition in input form: the counts are the sizes of the vectors (at most 6
// integers, 3 reals and 24 texts, each text blank-padded or cut to 8 characters on the call).
struct RoadDefinition {
  std::int32_t type = 0;
  std::int32_t subtype = 0;
  std::vector<std::int32_t> ints = {};
  std::vector<double> reals = {};
  std::vector<std::string> strs = {};
};

struct RoadRequest {
  std::vector<model::Id> picked = {};  // the selection handed to GT3WSA, in order
  std::int32_t kind = 1;     // AssociationKind request: 1 SING, 2 TTRS family, 3 PATT, 4 PROF
  std::int32_t subKind = 0;  // read for kind 2 only
  RoadDefinition definition = {};
  WriterEntry writer = WriterEntry::kWts;
  model::Id partner = 0;  // GT3WDT and GT3WBT only
};

// One warning of the check's WarningList, read back from its six stacks.
struct RoadWarning {
  std::int32_t code = 0;
  std::vector<std::int32_t> ints = {};
  std::vector<double> reals = {};
  std::vector<std::string> texts = {};  // each cut to its significant length
  friend bool operator==(const RoadWarning&, const RoadWarning&) = default;
};

// Where the road stopped.
enum class RoadStep {
  kDone,       // all three steps passed
  kSelection,  // the host could not build the selection stack
  kAssociate,  // GT3WSA failed
  kCheck,      // GT3VTL refused or failed
  kWrite,      // the writer entry failed
};

struct RoadResult {
  int status = -1;        // 0 = written; 1 = refused or failed, with `code`
  std::int32_t code = 0;  // the error word of the step that failed
  RoadStep step = RoadStep::kDone;
  model::Id owner = 0;         // GT3WSA's association (0 when it was created and then removed)
  std::int32_t created = 0;    // GT3WSA's created flag
  std::int32_t classWord = 0;  // GT3WSA's class word
  model::Id satellite = 0;     // the writer's satellite (0 unless written)
  std::int32_t number = 0;     // its SatelliteNumber (0 unless written)
  // the created word of GT3WBT, GT3WAT, GT3WMT; 1 for the others
  std::int32_t satelliteCreated = 0;
  bool ownerRemoved = false;    // the created owner was removed again after a failure
  std::int32_t removeCode = 0;  // gt3esa's code when that removal failed (0 otherwise)
  // The check's warnings, in list order; the road reads and releases the list. On refusal
  // 18126 these are the warnings the datum check appended before answering.
  std::vector<RoadWarning> warnings;
};

// The warnings of a WarningList, read from its six stacks in list order; the stacks stay the
// caller's. An item a count names that its stack does not hold is left out.
std::vector<RoadWarning> readWarnings(Host& host, const std::array<std::int32_t, 6>& handles);

// Runs the road on the host's model (Host::kModel). Every stack it makes or receives is
// released before it returns, whichever step failed.
RoadResult runRoad(const Binder& module, Host& host, const RoadRequest& request);

}  // namespace minihost::testing
