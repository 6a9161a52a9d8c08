// The fault sweep: fail each service call that reports a status on a routine's path, in turn,
// and check every run against what the routine's particulars promise.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "minihost/host.hpp"

namespace gdt::test {

// The k-th call of a service within one run.
struct CallRef {
  std::string service;
  std::int32_t k = 0;
  friend auto operator<=>(const CallRef&, const CallRef&) = default;
};

// One fault point: the call that fails, and the earlier failed calls that the routine handled
// on the way to it (failed again, instead of their work, on this point's run).
struct FaultPoint {
  std::string service;
  std::int32_t k = 0;
  std::vector<CallRef> kept;
  bool afterWork = false;  // the call fails after doing its work
  friend std::ostream& operator<<(std::ostream& os, const FaultPoint& p);
};

// The calls of `host`'s log since `from` that can be failed, as fault points.
std::vector<FaultPoint> faultPoints(minihost::Host& host, std::size_t from = 0);

// What one run handed to its caller: the sweep frees it through the host, whichever exit the
// routine took, before it checks the ledger and the model. 0 stands for nothing.
struct Handed {
  std::vector<std::int32_t> stacks;
  std::vector<std::int32_t> arrays;
  std::vector<minihost::model::Id> temporaries;  // temporary elements of the host's model
};

struct Sweep {
  // The entry called, lower case ("gt3sts"): its particulars say what its exits must do.
  std::string routine;
  // One call of the routine with the error word it is given.
  std::function<int(std::int32_t& err)> call;
  // Checks of the routine's own on each fault point's run.
  std::function<void(const FaultPoint& point, int status, std::int32_t err)> check = {};
  // The code every injected failure reports.
  std::int32_t code = 9999;
  // Puts the model back between runs.
  std::function<void()> reset = {};
  // What the run that just ended handed to its caller.
  std::function<Handed()> handed = {};
  // A run that returns 0 may change the model (a failed run never may, unless keepsOnFailure).
  bool writes = false;
  // What a failed run wrote before its failure stays, as the routine's contract says: the sweep
  // does not compare the model of a failed run, and `check` says what must stay.
  bool keepsOnFailure = false;
  // The points whose failed run leaves the model a clean run leaves (a deletion that failed
  // after its work, the last of the call's writes): compared with the clean run's model.
  std::function<bool(const FaultPoint& point)> stands = {};
  // The points whose failed run keeps part of what it wrote (writes the host cannot take back,
  // made before one it refused): the model is not compared, and `check` says what stays.
  std::function<bool(const FaultPoint& point)> keeps = {};
  // The model is compared with the tags written on sets and the model's enumerations aside: a
  // failed run may leave those (they describe the set, not what failed).
  bool ignoreTags = false;
  // A routine without error exit that hands on, with status 0, the error word a host call left.
  bool hostErrorWord = false;
  // Each point is run a second time with its call failing after its work.
  bool afterWork = false;
  // Failed calls the routine handled that are kept on the way to a further point, plus one.
  int depth = 3;
  // Runs at most; a sweep that needs more reports it.
  int maxRuns = 2000;
};

// Runs `sweep.call` cleanly to find its fault points, then once per point with that call
// failing, and gives what went wrong, one line per problem ("" never). On every run, the clean
// one too, it checks: the ledger and the frames stand where they stood once what the run handed
// over is freed (and the temporary elements the host refused to delete or erase are deleted, as
// the end of the unit of work deletes them); the status agrees with the error word and the exit
// kind's reports; a framed routine wrote its name and its message counts; the sibling mode word
// and the error-activation mode are back; the model is unchanged (unless the run succeeded and
// the routine writes); the faults fired. A run that
// handles its fault and goes on gives further points: its later calls, with the fault kept.
// The status checks assume giufin's default answers.
std::vector<std::string> sweepProblems(minihost::Host& host, const Sweep& sweep);

// The sweep as a test: one failure per problem.
void sweepFaults(minihost::Host& host, const Sweep& sweep);

}  // namespace gdt::test
