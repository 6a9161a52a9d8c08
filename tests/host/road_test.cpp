// The creation road through the binder: GT3WSA finds or creates the owner, GT3VTL checks the
// definition, the writer stores it, GT3RTO reads it back; a refused or failed creation leaves
// the model as it found it, whichever call failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/road.hpp"
#include "minihost/testing/road_field.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using fx::RoadRequest;
using fx::RoadResult;
using fx::RoadStep;
using fx::WriterEntry;
using minihost::model::Id;

constexpr std::int32_t kModel = minihost::Host::kModel;
constexpr std::int32_t kInjected = 9999;

// What GT3RTO gives back for a satellite.
struct Read {
  int status = -1;
  std::int32_t err = 0, owner = 0, type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
  std::array<std::int32_t, 5> ints{};
  std::array<double, 3> reals{};
  std::string strs;
};

class Road : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The faces belong to a tolerancing set with a status element, the creation set of the
    // SING owners the road makes.
    tset = fx::addToleranceSet(m(), 100, {});
    frame = fx::addDatumReferenceFrame(host(), tset.set);
    for (Id f : frame.part.faces) m().setOwningSet(f, tset.set);
  }
  minihost::model::Model& m() { return host().model(); }

  RoadResult run(const RoadRequest& r) { return fx::runRoad(module(), host(), r); }
  Read read(Id satellite) {
    Read r;
    char texts[8 * 24];
    r.status = module().call<exp::GT3RTO>(kModel, satellite, r.owner, r.type, r.subtype, r.nInt,
                                          r.ints.data(), r.nReal, r.reals.data(), r.nStr,
                                          Text{texts, 8}, r.err);
    if (r.status == 0) r.strs.assign(texts, 8 * static_cast<std::size_t>(std::max(r.nStr, 0)));
    return r;
  }
  fx::ModelSnapshot now() { return fx::snapshot(m(), fx::TagsAndEnumerations::Aside); }

  // The i-th face of the part, in the part's order, that no datum of the frame stands on.
  Id free(int i) {
    for (Id f : frame.part.faces)
      if (std::find(frame.faces.begin(), frame.faces.end(), f) == frame.faces.end() && i-- == 0)
        return f;
    ADD_FAILURE() << "no such free face";
    return 0;
  }
  fx::ToleranceSet tset;
  fx::DatumFrameFixture frame;
};

TEST_F(Road, EachRecordTypeIsAssociatedCheckedWrittenAndReadBack) {
  const Id point = m().create(minihost::model::type::kPoint, 1);
  // The holed part's hole and its owners in the tolerancing set; the position's datum references
  // are the frame's A, B, C, held by datum A's owner.
  const fx::HolePart hole = fx::addHolePart(host());
  for (Id e : {hole.holeFace, hole.sideFace, hole.oppositeFace, hole.holeOwner, hole.sideOwner,
               hole.oppositeOwner, hole.ttrs, hole.width})
    ASSERT_TRUE(m().setOwningSet(e, tset.set));
  ASSERT_TRUE(
      m().setDatumReferences(frame.owners[0], {frame.owners[0], frame.owners[1], frame.owners[2]}));
  struct Case {
    std::string what;
    RoadRequest request;
    std::int32_t number;  // the SatelliteNumber its type and the owner's counters give
  };
  std::vector<Case> cases = {
      // Datum A holds three targets: this is its fourth.
      {"a datum target on datum A's face",
       {.picked = {frame.faces[0]},
        .definition = {.type = 1, .subtype = 111, .ints = {point}, .reals = {5.0}}},
       1005},
      {"a flatness",
       {.picked = {free(1)},
        .definition = {.type = 2, .subtype = 1, .ints = {0, 0}, .reals = {0.05}}},
       1201},
      {"datum D on a face with no owner",
       {.picked = {free(0)}, .definition = {.type = 1, .subtype = 1, .strs = {"D"}}},
       1001},
      {"a free text of 11 characters",
       {.picked = {free(2)},
        .definition = {.type = 5, .subtype = 1, .ints = {11, 0}, .strs = {"FREE TEX", "T 1"}}},
       1801},
      {"a label set",
       {.picked = {free(2)},
        .definition = {.type = 6, .subtype = 1, .ints = {2}, .strs = {"A", "B"}}},
       801},
      {"a size with the fit code H7 on the hole",
       {.picked = {hole.holeFace}, .definition = {.type = 3, .subtype = 1, .strs = {"H7"}}},
       1401},
      // Modifier 12, datum modifier 4, reference form: three references, w = 0.05 below v.
      {"a position of the hole with datum references A, B, C",
       {.picked = {hole.holeOwner, frame.owners[0]},
        .kind = 2,
        .definition = {.type = 4, .subtype = 4, .ints = {12, 4, 0, 3}, .reals = {0.1, 0.0, 0.05}}},
       1601},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markLedger();
    const RoadResult r = run(c.request);
    EXPECT_EQ(r.status, 0) << "code " << r.code << " at step " << static_cast<int>(r.step);
    if (r.status != 0) continue;
    EXPECT_NE(r.owner, 0);
    EXPECT_NE(r.satellite, 0);
    EXPECT_EQ(r.number, c.number);
    const Read back = read(r.satellite);
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.owner, r.owner);
    EXPECT_EQ(back.type, c.request.definition.type);
    EXPECT_EQ(back.subtype, c.request.definition.subtype);
    const auto& given = c.request.definition.strs;
    // The texts given come back as entered (a datum target's record holds a text of its own).
    ASSERT_GE(back.nStr, static_cast<std::int32_t>(given.size()));
    for (std::size_t i = 0; i < given.size(); ++i)
      EXPECT_EQ(back.strs.substr(8 * i, 8), (given[i] + std::string(8, ' ')).substr(0, 8));
    expectBalanced();
  }
}

TEST_F(Road, ARefusedOrFailedCreationLeavesNoTrace) {
  // A datum built from B and A on their TTRS owner, which already holds one: 18126, with the
  // warning 18112 the datum check appended before its answer.
  const Id built =
      fx::addOwner(m(), gdt::kind::kTtrs, {frame.owners[1], frame.owners[0]}, frame.part.set);
  ASSERT_TRUE(m().setOwningSet(built, tset.set));
  ASSERT_TRUE(m().setClassification(built, {2, 2, 1, 222, 0, 0}));
  fx::addDatum(m(), built, 1001, "");
  RoadRequest builtAgain;
  builtAgain.picked = {frame.owners[1], frame.owners[0]};
  builtAgain.kind = 2;
  builtAgain.definition.type = 1;
  builtAgain.definition.subtype = 2;
  std::vector<fx::RoadWarning> w18112(1);
  w18112[0].code = 18112;
  // A face a fixture owner outside the tolerancing set holds: the road makes an owner of its
  // own over it, and takes it back.
  const Id held = free(2);
  fx::addOwner(m(), gdt::kind::kSing, {held}, frame.part.set);
  struct Case {
    std::string what;
    RoadRequest request;
    const char* failing;  // a service failed on its first call, or null
    RoadStep step;
    std::int32_t code;
    Id found;  // the owner GT3WSA finds, 0 when it creates one
    std::vector<fx::RoadWarning> warnings = {};
  };
  const std::vector<Case> cases = {
      {"datum A defined again, on its found owner",
       {.picked = {frame.faces[0]}, .definition = {.type = 1, .subtype = 1, .strs = {"A"}}},
       nullptr,
       RoadStep::kCheck,
       18126,
       frame.owners[0]},
      {"a built datum defined again, with a warning", builtAgain, nullptr, RoadStep::kCheck, 18126,
       built, w18112},
      {"a type-7 definition on a new owner",
       {.picked = {free(1)}, .definition = {.type = 7, .subtype = 1}},
       nullptr,
       RoadStep::kCheck,
       18104,
       0},
      {"a type-7 definition on a face a fixture owner of another set holds",
       {.picked = {held}, .definition = {.type = 7, .subtype = 1}},
       nullptr,
       RoadStep::kCheck,
       18104,
       0},
      {"seven integers, beyond the definition's six",
       {.picked = {free(1)},
        .definition = {.type = 2, .subtype = 1, .ints = {0, 0, 0, 0, 0, 0, 0}, .reals = {0.05}}},
       nullptr,
       RoadStep::kCheck,
       18151,
       0},
      {"25 texts, beyond the definition's 24",
       {.picked = {free(1)},
        .definition = {.type = 3, .subtype = 1, .strs = std::vector<std::string>(25, "H7")}},
       nullptr,
       RoadStep::kCheck,
       18151,
       0},
      {"a flatness whose write fails, on a new owner",
       {.picked = {free(1)},
        .definition = {.type = 2, .subtype = 1, .ints = {0, 0}, .reals = {0.05}}},
       "g7lscr",
       RoadStep::kWrite,
       kInjected,
       0},
      {"a flatness whose write fails, on a found owner",
       {.picked = {frame.faces[1]},
        .definition = {.type = 2, .subtype = 1, .ints = {0, 0}, .reals = {0.05}}},
       "g7lscr",
       RoadStep::kWrite,
       kInjected,
       frame.owners[1]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fx::ModelSnapshot before = now();
    markLedger();
    if (c.failing) host().faults().failCall(c.failing, 1, kInjected);
    const RoadResult r = run(c.request);
    host().faults().clear();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.step, c.step);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.created, c.found == 0 ? 1 : 0);
    EXPECT_EQ(r.ownerRemoved, c.found == 0);
    EXPECT_EQ(r.owner, c.found);  // a found owner stays, a created one is gone
    if (c.found != 0) {
      EXPECT_NE(m().find(c.found), nullptr);
    }
    EXPECT_EQ(r.removeCode, 0);
    EXPECT_EQ(r.satellite, 0);
    EXPECT_EQ(r.warnings, c.warnings);
    EXPECT_EQ(fx::firstDifference(before, now()), "");
    expectBalanced();
  }
}

// A created owner the sibling refuses to remove after a refusal stays, and the road says so
// beside the refusal's own code.
TEST_F(Road, AFailedRemovalOfTheCreatedOwnerIsReported) {
  markLedger();
  host().faults().failCall("gt3esa", 1, kInjected);
  const RoadResult r = run({.picked = {free(1)}, .definition = {.type = 7, .subtype = 1}});
  EXPECT_TRUE(host().faults().allFired());
  host().faults().clear();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.step, RoadStep::kCheck);
  EXPECT_EQ(r.code, 18104);
  EXPECT_EQ(r.created, 1);
  EXPECT_FALSE(r.ownerRemoved);
  EXPECT_EQ(r.removeCode, kInjected);
  ASSERT_NE(r.owner, 0);
  EXPECT_NE(m().find(r.owner), nullptr);
  expectBalanced();
}

// One owner takes 20 type-4 tolerances, numbered 1601 + 10c; the 21st is refused by the writer
// with 18125, and the owner, found, stays with its 20.
TEST_F(Road, TheTwentyFirstType4ToleranceOfAnOwnerIsRefused) {
  const fx::RoadPart part = fx::addRoadPart(host());
  Id owner = 0;
  for (std::int32_t c = 0; c < 20; ++c) {
    // Tolerances 0, 3, 6, ... of the part all go to its first feature.
    const RoadResult r = run(fx::roadRequest(part, 3 * c));
    ASSERT_EQ(r.status, 0) << "tolerance " << c << ": code " << r.code;
    if (c == 0) owner = r.owner;
    EXPECT_EQ(r.owner, owner) << c;
    EXPECT_EQ(r.created, c == 0 ? 1 : 0) << c;
    EXPECT_EQ(r.number, 1601 + 10 * c) << c;
  }
  const fx::ModelSnapshot before = now();
  markLedger();
  const RoadResult r = run(fx::roadRequest(part, 60));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.step, RoadStep::kWrite);
  EXPECT_EQ(r.code, 18125);
  EXPECT_EQ(r.owner, owner);
  EXPECT_FALSE(r.ownerRemoved);
  EXPECT_EQ(r.satellite, 0);
  EXPECT_EQ(m().find(owner)->sibling().counters.counts[4], 20);
  EXPECT_EQ(fx::firstDifference(before, now()), "");
  expectBalanced();
}

// The road as one call, each call that reports a status failed in turn. The road stops at the
// step whose routine made the failed call, with that routine's code for it: the association
// writer and the tolerance writer pass every code on unchanged, a framed routine the writer
// calls (gt3rs1) giving its own mapped code; in the check, the dispatcher's own calls are
// mapped (18100), the type-2 check maps its exclusion pairs' host services, and a framed
// routine it calls (T3GAWRN) gives its own mapped code. An owner the road created is
// removed again, one it found stays; either way the model is as before.
class RoadSweep : public Road {
 protected:
  static constexpr std::int32_t kInternal = 18100;

  // Where a call of a run falls: the step, from the road's top-level frames in order, and the
  // frames open at it (1: the step's routine's own).
  struct Place {
    RoadStep step = RoadStep::kDone;
    int depth = 0;
  };
  Place placeOf(std::size_t from, std::size_t to, const FaultPoint& p) {
    static constexpr RoadStep kSteps[] = {RoadStep::kAssociate, RoadStep::kCheck, RoadStep::kWrite};
    const auto& calls = log().calls();
    int open = 0, frames = 0;
    std::int32_t seen = 0;
    for (std::size_t i = from; i < to && i < calls.size(); ++i) {
      if (calls[i].service == "giuope" && open++ == 0) ++frames;
      if (calls[i].service == p.service && ++seen == p.k)
        return {frames >= 1 && frames <= 3 ? kSteps[frames - 1] : RoadStep::kDone, open};
      if (calls[i].service == "giuclo") --open;
    }
    return {};
  }
  static std::int32_t codeAt(const Place& at, const std::string& service) {
    if (at.step == RoadStep::kAssociate) return kInjected;
    // The writer's lookup of a satellite under the new number (gt3rs1) maps its own.
    if (at.step == RoadStep::kWrite) return at.depth == 1 ? kInjected : kInternal;
    if (at.depth == 1 || at.depth >= 3) return kInternal;
    return service == "giali4" || service == "g7lsgt" || service == "giares" ? kInternal
                                                                             : kInjected;
  }

  // The code each failed call must give, from where it falls.
  using Oracle = std::function<std::int32_t(const FaultPoint&, const Place&)>;

  // `found`: the owner GT3WSA finds for the request, 0 when it creates one. `oracle`: the code
  // a failed call must give, the rules of codeAt when none.
  void sweep(const RoadRequest& request, Id found, const std::string& what,
             const Oracle& oracle = {}) {
    m().enumerations.clear();
    const Id baseline = m().lastId();
    const auto records = found ? m().find(found)->records : decltype(m().find(found)->records){};
    const auto saved = found ? m().find(found)->sibling() : minihost::model::SiblingData{};
    reset = [&, baseline] {
      for (Id e = m().lastId(); e > baseline; --e) m().erase(e);
      m().enumerations.clear();
      for (Id f : frame.part.faces)
        if (m().pointingAt(f).empty()) m().setStateWord(f, 0);
      if (found == 0) return;
      std::vector<std::int32_t> added;
      for (const auto& [n, rec] : m().find(found)->records)
        if (!records.contains(n)) added.push_back(n);
      for (std::int32_t n : added) m().removeRecord(found, n);
      m().find(found)->sibling() = saved;
    };
    RoadResult r = run(request);
    ASSERT_EQ(r.status, 0) << what << ": code " << r.code;
    ASSERT_EQ(r.owner != found, found == 0) << what;
    reset();
    std::size_t from = 0, to = 0;
    std::set<RoadStep> stopped;
    sweepFaults(
        host(),
        {.routine = "gt3wts",
         .call =
             [&](std::int32_t& e) {
               from = log().calls().size();
               r = run(request);
               to = log().calls().size();
               e = r.code;
               return r.status;
             },
         .check =
             [&](const FaultPoint& p, int status, std::int32_t e) {
               const Place at = placeOf(from, to, p);
               // Only the display-state move of the selection forgives a failure.
               if (status == 0) {
                 EXPECT_TRUE(p.service == "girhlt" || p.service == "giihlt") << what << " " << p;
                 EXPECT_EQ(at.step, RoadStep::kAssociate) << what << " " << p;
                 return;
               }
               EXPECT_EQ(r.step, at.step) << what << " " << p;
               stopped.insert(r.step);
               EXPECT_EQ(e, oracle ? oracle(p, at) : codeAt(at, p.service)) << what << " " << p;
               EXPECT_EQ(r.created, found == 0 && at.step != RoadStep::kAssociate)
                   << what << " " << p;
               EXPECT_EQ(r.ownerRemoved, found == 0 && at.step != RoadStep::kAssociate)
                   << what << " " << p;
               EXPECT_EQ(r.owner, at.step == RoadStep::kAssociate ? 0 : found) << what << " " << p;
               EXPECT_EQ(r.removeCode, 0) << what << " " << p;
               EXPECT_EQ(r.satellite, 0) << what << " " << p;
               // A refusal hands back no list; a failed write keeps the check's.
               if (at.step != RoadStep::kWrite) {
                 EXPECT_TRUE(r.warnings.empty()) << what << " " << p;
               }
             },
         .code = kInjected,
         .reset = reset,
         .writes = true,
         .ignoreTags = true});
    EXPECT_EQ(stopped,
              (std::set<RoadStep>{RoadStep::kAssociate, RoadStep::kCheck, RoadStep::kWrite}))
        << what;
  }

  // The code the step's routine gives called by itself where the road calls it, with the
  // point's call failed: the model put back, the steps before it run cleanly, the call failed
  // counted from the step's start (and the failed calls the point keeps, from the start).
  std::int32_t alone(const RoadRequest& q, const FaultPoint& p, RoadStep step) {
    reset();
    host().faults().clear();
    for (const CallRef& c : p.kept) host().faults().failCall(c.service, c.k, kInjected);
    const std::size_t from = log().calls().size();
    const auto failHere = [&] {
      std::int32_t before = 0;
      for (std::size_t i = from; i < log().calls().size(); ++i)
        before += log().calls()[i].service == p.service ? 1 : 0;
      host().faults().failCall(p.service, p.k - before, kInjected);
    };
    const auto done = [&](int status, std::int32_t err) {
      host().faults().clear();
      reset();
      return status == 0 ? 0 : err;
    };
    if (step == RoadStep::kAssociate) failHere();
    const std::int32_t selection = stackOf(host(), q.picked);
    Id owner = 0;
    std::int32_t created = 0, classWord = 0, err = 0;
    int status = module().call<exp::GT3WSA>(kModel, selection, q.kind, q.subKind, owner, created,
                                            classWord, err);
    host().freeStack(selection);
    if (step == RoadStep::kAssociate || status != 0) return done(status, err);

    const fx::RoadDefinition& d = q.definition;
    std::array<std::int32_t, 6> ints{};
    std::array<double, 3> reals{};
    const std::string strs(8 * 24, ' ');
    std::copy(d.ints.begin(), d.ints.end(), ints.begin());
    std::copy(d.reals.begin(), d.reals.end(), reals.begin());
    const auto nInt = static_cast<std::int32_t>(d.ints.size());
    const auto nReal = static_cast<std::int32_t>(d.reals.size());
    if (step == RoadStep::kCheck) failHere();
    std::array<std::int32_t, 6> h{};
    err = 0;
    status = module().call<exp::GT3VTL>(kModel, owner, d.type, d.subtype, nInt, ints.data(), nReal,
                                        reals.data(), 0, TextIn{strs.data(), 8}, h[0], h[1], h[2],
                                        h[3], h[4], h[5], err);
    for (std::int32_t s : h)
      if (s != 0) host().freeStack(s);
    if (step == RoadStep::kCheck || status != 0) return done(status, err);

    failHere();
    Id satellite = 0;
    err = 0;
    status = module().call<exp::GT3WTS>(kModel, owner, d.type, d.subtype, nInt, ints.data(), nReal,
                                        reals.data(), 0, TextIn{strs.data(), 8}, satellite, err);
    return done(status, err);
  }

  std::function<void()> reset;
};

TEST_F(RoadSweep, AFlatnessOnANewOwnerAndOnAFoundOne) {
  const fx::RoadDefinition flatness = {.type = 2, .subtype = 1, .ints = {0, 0}, .reals = {0.05}};
  sweep({.picked = {free(1)}, .definition = flatness}, 0, "new owner");
  sweep({.picked = {frame.faces[1]}, .definition = flatness}, frame.owners[1], "found owner");
}

// The position of the hole with the references A, B, C, on a new TTRS owner over the hole and
// datum A: the type-4 check on the road, its warnings taken and released on every run.
TEST_F(RoadSweep, APositionWithThreeDatumReferences) {
  const fx::HolePart hole = fx::addHolePart(host());
  for (Id e : {hole.holeFace, hole.sideFace, hole.oppositeFace, hole.holeOwner, hole.sideOwner,
               hole.oppositeOwner, hole.ttrs, hole.width})
    ASSERT_TRUE(m().setOwningSet(e, tset.set));
  ASSERT_TRUE(
      m().setDatumReferences(frame.owners[0], {frame.owners[0], frame.owners[1], frame.owners[2]}));
  const RoadRequest position = {
      .picked = {hole.holeOwner, frame.owners[0]},
      .kind = 2,
      .definition = {.type = 4, .subtype = 4, .ints = {12, 4, 0, 3}, .reals = {0.1, 0.0, 0.05}}};
  sweep(position, 0, "position",
        [&](const FaultPoint& p, const Place& at) { return alone(position, p, at.step); });
}

// The benchmark's raw floor writes what the road leaves: the same part built on two hosts, a
// part's 24 tolerances made by the road on one and by the floor on the other.
TEST(RoadFloor, WritesWhatTheRoadLeaves) {
  minihost::Host floorHost;
  minihost::Host roadHost;
  std::string error;
  const auto module = minihost::Binder::load(GDT_MODULE_PATH, roadHost, error);
  ASSERT_TRUE(module) << error;
  const fx::RoadPart onRoad = fx::addRoadPart(roadHost);
  const fx::RoadPart onFloor = fx::addRoadPart(floorHost);
  ASSERT_EQ(onRoad.features, onFloor.features);
  fx::RoadFloor floor(onFloor);
  for (std::int32_t t = 0; t < 24; ++t) {
    const RoadResult r = fx::runRoad(*module, roadHost, fx::roadRequest(onRoad, t));
    ASSERT_EQ(r.status, 0) << "tolerance " << t << ": code " << r.code;
    EXPECT_EQ(floor.write(floorHost.model(), t), r.satellite) << "tolerance " << t;
  }
  EXPECT_EQ(fx::firstDifference(fx::snapshot(floorHost.model(), fx::TagsAndEnumerations::Aside),
                                fx::snapshot(roadHost.model(), fx::TagsAndEnumerations::Aside)),
            "");
}

}  // namespace
}  // namespace gdt::test
