// The fault sweep: its runs, the checks made on each, and the further points they open.
#include "support/sweep.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "frame/particulars.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/testing/snapshot.hpp"

namespace gdt::test {

namespace {

using frame::ExitKind;
using minihost::Host;
using minihost::testing::ErrorReport;

// What a framed routine must overwrite: its name, and its message counts, out of range here.
constexpr char kPoisonName[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
constexpr std::int32_t kPoisonCount = -7;
// The error word a routine is given: a routine with an exit must set it on every exit.
constexpr std::int32_t kPoisonErr = -424242;
constexpr std::int32_t kMaxInts = 3, kMaxReals = 4, kMaxTexts = 1;

struct Particulars {
  const frame::EntryParticulars* entry = nullptr;
  const frame::RoutineParticulars* routine = nullptr;
};

Particulars particularsOf(std::string_view name) {
  for (const frame::EntryParticulars& e : frame::kEntries)
    if (e.entry == name)
      for (const frame::RoutineParticulars& r : frame::kRoutines)
        if (r.routine == e.routine) return {&e, &r};
  return {};
}

bool failable(Host& host, const std::string& service) {
  return minihost::reportsStatus(service) && !host.withdrawn(service);
}

// The failable calls of the log in [from, to), numbered per service from `from`.
std::vector<CallRef> failableCalls(Host& host, std::size_t from, std::size_t to) {
  std::vector<CallRef> out;
  std::map<std::string, std::int32_t> seen;
  const auto& calls = host.log().calls();
  for (std::size_t i = from; i < to && i < calls.size(); ++i)
    if (failable(host, calls[i].service))
      out.push_back({calls[i].service, ++seen[calls[i].service]});
  return out;
}

// Every failure a point plants, in a fixed order: two points planting the same are one.
std::vector<CallRef> plantedBy(const FaultPoint& p) {
  std::vector<CallRef> all = p.kept;
  all.push_back({p.service, p.k});
  std::sort(all.begin(), all.end());
  return all;
}

// What one run did.
struct Run {
  int status = 0;
  std::int32_t err = 0;
  std::size_t callsFrom = 0, callsTo = 0;
  minihost::model::Id lastBefore = 0;  // the model's last element before the run
};

class Sweeper {
 public:
  Sweeper(Host& host, const Sweep& sweep, Particulars p, std::vector<std::string>& problems)
      : host_(host), sweep_(sweep), p_(p), problems_(problems) {}

  // Runs the routine once, with `point` failing (none for the clean run), and checks the run.
  Run run(const FaultPoint* point);

 private:
  void problem(const FaultPoint* point, const std::string& what);
  void plant(const FaultPoint& point);
  void freeHanded(const FaultPoint* point);
  void deleteRefusedTemporaries(const Run& r);
  void checkStatus(const FaultPoint* point, const Run& r, std::size_t reportsFrom);
  void checkContext(const FaultPoint* point, const Run& r);
  [[nodiscard]] bool framed() const { return p_.routine->kind == frame::Kind::Framed; }

  Host& host_;
  const Sweep& sweep_;
  Particulars p_;
  std::vector<std::string>& problems_;
  minihost::testing::ModelSnapshot cleanModel_;  // as the clean run left it
};

void Sweeper::problem(const FaultPoint* point, const std::string& what) {
  std::ostringstream os;
  os << sweep_.routine << " ";
  if (point) os << *point;
  else os << "clean run";
  os << ": " << what;
  problems_.push_back(os.str());
}

void Sweeper::plant(const FaultPoint& point) {
  for (const CallRef& c : point.kept) host_.faults().failCall(c.service, c.k, sweep_.code);
  host_.faults().failCall(
      point.service, point.k, sweep_.code, false,
      point.afterWork ? minihost::testing::When::AfterWork : minihost::testing::When::Instead);
}

void Sweeper::freeHanded(const FaultPoint* point) {
  if (!sweep_.handed) return;
  const Handed h = sweep_.handed();
  for (std::int32_t s : h.stacks)
    if (s != 0 && !host_.freeStack(s))
      problem(point, "handed stack " + std::to_string(s) + " is no live work stack");
  for (std::int32_t a : h.arrays)
    if (a != 0 && !host_.freeArray(a))
      problem(point, "handed array " + std::to_string(a) + " is no live work array");
  minihost::model::Model& m = host_.model();
  for (minihost::model::Id t : h.temporaries) {
    if (t == 0) continue;
    const minihost::model::Element* e = m.find(t);
    if (!e || !e->temporary()) {
      problem(point, "handed element " + std::to_string(t) + " is no temporary element");
      continue;
    }
    m.erase(t);
  }
}

// A temporary element the host refused to delete or erase (gidelt, gieras failed instead of
// their work), or one the run made whose type it refused to read (girtps: the routine cannot
// tell it was made, and leaves it), stays until the unit of work ends, when the host deletes it:
// the sweep deletes it as that end would, before it compares the ledger and the model. The log
// gives the code, then the model and the element.
void Sweeper::deleteRefusedTemporaries(const Run& r) {
  for (std::size_t i = r.callsFrom; i < r.callsTo; ++i) {
    const minihost::testing::Call& c = host_.log().calls()[i];
    if (!c.failed || c.text != "injected" || c.ints.size() < 3) continue;
    if (c.service != "gidelt" && c.service != "gieras" && c.service != "girtps") continue;
    minihost::model::Model* m = host_.model(static_cast<std::int32_t>(c.ints[1]));
    const auto id = static_cast<minihost::model::Id>(c.ints[2]);
    if (c.service == "girtps" && (m != &host_.model() || id <= r.lastBefore)) continue;
    if (const minihost::model::Element* e = m ? m->find(id) : nullptr; e && e->temporary())
      m->erase(id);
  }
}

// The status, the error word and the reports the exit kind makes.
void Sweeper::checkStatus(const FaultPoint* point, const Run& r, std::size_t reportsFrom) {
  const auto say = [&](const std::string& what) { problem(point, what); };
  const std::string got =
      "status " + std::to_string(r.status) + " with error word " + std::to_string(r.err);
  if (r.status != 0 && r.status != 1) say(got + ": a status is 0 or 1");
  const ExitKind exit = p_.routine->exit;
  if (exit == ExitKind::GueparGoOn) {
    if (r.status != 0 || r.err != 0)
      say(got + ": this exit goes on with status 0 and error word 0");
  } else if (exit == ExitKind::None && sweep_.hostErrorWord) {
    // Status 0 whatever the error word, which is the host call's.
  } else if ((r.status == 1) != (r.err != 0)) {
    say(got + ": status 1 goes with a non-zero error word, status 0 with 0");
  }
  if (exit == ExitKind::None && r.status != 0)
    say(got + ": a routine without error exit returns 0");

  const std::vector<ErrorReport>& reports = host_.log().reports();
  const ErrorReport* lastAsftier = nullptr;
  bool asilerr = false;
  for (std::size_t i = reportsFrom; i < reports.size(); ++i) {
    if (reports[i].service == "asftier") lastAsftier = &reports[i];
    if (reports[i].service == "asilerr") asilerr = true;
    if (exit == ExitKind::GueparGoOn && reports[i].service == "asftier" && reports[i].code == 0)
      say("asftier reported code 0");
  }
  switch (exit) {
    case ExitKind::Asftier:
      if (r.status == 1 && !lastAsftier) say(got + " but no asftier");
      if (r.status == 1 && lastAsftier && lastAsftier->code != r.err)
        say(got + " but asftier reported " + std::to_string(lastAsftier->code));
      break;
    case ExitKind::GueparGueror:
      if (lastAsftier)
        say("asftier reported " + std::to_string(lastAsftier->code) +
            ": this exit reports through guepar and gueror only");
      if (r.status == 1 && !asilerr) say(got + " but no asilerr");
      break;
    case ExitKind::GueparGoOn:
    case ExitKind::None: break;
  }
}

// A framed routine's name and message counts in the ErrorContext.
void Sweeper::checkContext(const FaultPoint* point, const Run& r) {
  if (!framed()) return;
  const ErrorContext& ec = host_.errorContext();
  if (p_.entry->nameWrite != frame::NameWrite::Nothing &&
      std::memcmp(ec.name, kPoisonName, sizeof kPoisonName) == 0)
    problem(point, "the ErrorContext name was not written");
  const std::string counts = "message counts {" + std::to_string(ec.intCount) + "," +
                             std::to_string(ec.realCount) + "," + std::to_string(ec.textCount) +
                             "}";
  if (r.status == 0) {
    if (ec.intCount != 0 || ec.realCount != 0 || ec.textCount != 0)
      problem(point, counts + " on status 0");
  } else if (!point || r.err != sweep_.code) {
    // An own or mapped code: the routine filled its counts. The injected code passed on keeps
    // what the failed call left.
    const auto in = [](std::int32_t v, std::int32_t hi) { return v >= 0 && v <= hi; };
    if (!in(ec.intCount, kMaxInts) || !in(ec.realCount, kMaxReals) || !in(ec.textCount, kMaxTexts))
      problem(point, counts + " with code " + std::to_string(r.err));
  }
}

Run Sweeper::run(const FaultPoint* point) {
  if (point && sweep_.reset) sweep_.reset();
  host_.faults().clear();
  if (point) plant(*point);
  const minihost::testing::Ledger ledger = host_.ledger();
  const std::int32_t modeWord = host_.siblingModeWord;
  const std::int32_t activation = host_.errorActivation;
  const minihost::testing::TagsAndEnumerations tags =
      sweep_.ignoreTags ? minihost::testing::TagsAndEnumerations::Aside
                        : minihost::testing::TagsAndEnumerations::Taken;
  const minihost::testing::ModelSnapshot model = minihost::testing::snapshot(host_.model(), tags);
  if (framed()) {
    ErrorContext& ec = host_.errorContext();
    std::memcpy(ec.name, kPoisonName, sizeof kPoisonName);
    ec.intCount = ec.realCount = ec.textCount = kPoisonCount;
  }
  Run r;
  r.callsFrom = host_.log().calls().size();
  r.lastBefore = host_.model().lastId();
  const std::size_t reportsFrom = host_.log().reports().size();
  // A routine without error exit may leave the word alone: it starts 0 for those.
  r.err = p_.routine->exit == ExitKind::None ? 0 : kPoisonErr;
  r.status = sweep_.call(r.err);
  r.callsTo = host_.log().calls().size();

  freeHanded(point);
  deleteRefusedTemporaries(r);
  minihost::testing::Ledger after = host_.ledger();
  // A release the host refused (failed instead of its work) leaves its resource with the host
  // when no later call freed it. The log gives the code, then the call's integer arguments.
  for (std::size_t i = r.callsFrom; i < r.callsTo; ++i) {
    const minihost::testing::Call& c = host_.log().calls()[i];
    if (!c.failed || c.text != "injected" || c.ints.size() < 2) continue;
    const auto first = static_cast<std::int32_t>(c.ints[1]);
    if (c.service == "gusend" && host_.stack(first)) --after.stacks;
    if (c.service == "giares" && host_.array(first)) --after.arrays;
    // soclgr: the code, the model, the group.
    if (c.service == "soclgr" && c.ints.size() >= 3)
      if (const minihost::model::Model* m = host_.model(first);
          m && m->operandGroupOpen(static_cast<std::int32_t>(c.ints[2])))
        --after.operandGroups;
  }
  if (after.frames != ledger.frames)
    problem(point, "frames left open: " + std::to_string(after.frames - ledger.frames));
  after.frames = ledger.frames;
  if (after != ledger) {
    std::ostringstream os;
    os << "ledger " << ledger << " before, " << after << " after";
    problem(point, os.str());
  }
  checkStatus(point, r, reportsFrom);
  checkContext(point, r);
  if (host_.siblingModeWord != modeWord)
    problem(point, "sibling mode word " + std::to_string(modeWord) + " -> " +
                       std::to_string(host_.siblingModeWord));
  if (host_.errorActivation != activation)
    problem(point, "error-activation mode " + std::to_string(activation) + " -> " +
                       std::to_string(host_.errorActivation));

  const minihost::testing::ModelSnapshot now = minihost::testing::snapshot(host_.model(), tags);
  bool reported = false;
  for (std::size_t i = reportsFrom; i < host_.log().reports().size(); ++i)
    reported = reported || host_.log().reports()[i].service == "asftier";
  const bool failed = r.status != 0 || (p_.routine->exit == ExitKind::GueparGoOn && reported);
  const auto at = [&](const std::function<bool(const FaultPoint&)>& which) {
    return point && which && which(*point);
  };
  if (!point) cleanModel_ = now;
  if (failed && at(sweep_.stands)) {
    if (!(now == cleanModel_)) {
      const std::string d = minihost::testing::firstDifference(cleanModel_, now);
      problem(point, "model unlike the clean run's: " + (d.empty() ? "digest differs" : d));
    }
  } else if (failed ? !sweep_.keepsOnFailure && !at(sweep_.keeps) : !sweep_.writes) {
    if (!(now == model)) {
      const std::string d = minihost::testing::firstDifference(model, now);
      problem(point, (failed ? "model changed by a failed run: " : "model changed: ") +
                         (d.empty() ? "digest differs" : d));
    }
  }
  if (point && !host_.faults().allFired()) problem(point, "the fault did not fire");
  if (point && sweep_.check) sweep_.check(*point, r.status, r.err);
  return r;
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const FaultPoint& p) {
  os << p.service << " call " << p.k;
  if (p.afterWork) os << " after its work";
  for (std::size_t i = 0; i < p.kept.size(); ++i)
    os << (i == 0 ? " (with " : ", ") << p.kept[i].service << " call " << p.kept[i].k
       << (i + 1 == p.kept.size() ? " failed first)" : "");
  return os;
}

std::vector<FaultPoint> faultPoints(Host& host, std::size_t from) {
  std::vector<FaultPoint> points;
  for (CallRef& c : failableCalls(host, from, host.log().calls().size()))
    points.push_back({std::move(c.service), c.k, {}, false});
  return points;
}

std::vector<std::string> sweepProblems(Host& host, const Sweep& sweep) {
  std::vector<std::string> problems;
  const Particulars p = particularsOf(sweep.routine);
  if (!p.entry) return {"no particulars for the entry '" + sweep.routine + "'"};
  if (!host.log().enabled())
    return {sweep.routine + ": the call log is off, and the sweep finds its points in it"};
  const ErrorContext saved = host.errorContext();
  Sweeper sweeper(host, sweep, p, problems);

  const Run clean = sweeper.run(nullptr);
  std::deque<FaultPoint> queue;
  std::set<std::vector<CallRef>> planted;
  for (FaultPoint& point : faultPoints(host, clean.callsFrom))
    if (planted.insert(plantedBy(point)).second) queue.push_back(std::move(point));

  int runs = 1;
  while (!queue.empty()) {
    if (runs >= sweep.maxRuns) {
      problems.push_back(sweep.routine + ": stopped after " + std::to_string(runs) + " runs with " +
                         std::to_string(queue.size()) + " points left");
      break;
    }
    const FaultPoint point = std::move(queue.front());
    queue.pop_front();
    const Run r = sweeper.run(&point);
    ++runs;
    // The routine handled the failure and went on: what it called after the failed call is
    // reachable only this way.
    if (r.status == 0 && static_cast<int>(point.kept.size()) + 1 < sweep.depth) {
      const std::vector<CallRef> calls = failableCalls(host, r.callsFrom, r.callsTo);
      const auto failedCall =
          std::find(calls.begin(), calls.end(), CallRef{point.service, point.k});
      if (failedCall != calls.end())
        for (auto it = failedCall + 1; it != calls.end(); ++it) {
          FaultPoint further{it->service, it->k, point.kept, false};
          further.kept.push_back({point.service, point.k});
          if (planted.insert(plantedBy(further)).second) queue.push_back(std::move(further));
        }
    }
    if (sweep.afterWork) {
      FaultPoint afterWork = point;
      afterWork.afterWork = true;
      (void)sweeper.run(&afterWork);
      ++runs;
    }
  }
  host.faults().clear();
  host.errorContext() = saved;
  return problems;
}

void sweepFaults(Host& host, const Sweep& sweep) {
  for (const std::string& p : sweepProblems(host, sweep)) ADD_FAILURE() << p;
}

}  // namespace gdt::test
