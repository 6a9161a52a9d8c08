// The creation road through the binder: GT3WSA finds or creates the owner, GT3VTL checks the
// definition, the writer stores it, GT3RTO reads it back; a refused or failed creation leaves
// the model as it found it, whichever call failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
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
  fx::ModelSnapshot now() {
    return fx::snapshot(m(), fx::TagsAndEnumerations::Aside);
  }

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
  ASSERT_TRUE(m().setDatumReferences(frame.owners[0],
                                     {frame.owners[0], frame.owners[1], frame.owners[2]}));
  struct Case {
    std::string what;
    RoadRequest request;
  };
  std::vector<Case> cases = {
      {"a datum target on datum A's face",
       {.picked = {frame.faces[0]},
        .definition = {.type = 1, .subtype = 111, .ints = {point}, .reals = {5.0}}}},
      {"a flatness",
       {.picked = {free(1)}, .definition = {.type = 2, .subtype = 1, .ints = {0, 0}, .reals = {0.05}}}},
      {"datum D on a face with no owner",
       {.picked = {free(0)}, .definition = {.type = 1, .subtype = 1, .strs = {"D"}}}},
      {"a size with the fit code H7 on the hole",
       {.picked = {hole.holeFace}, .definition = {.type = 3, .subtype = 1, .strs = {"H7"}}}},
      // Modifier 12, datum modifier 4, reference form: three references, w = 0.05 below v.
      {"a position of the hole with datum references A, B, C",
       {.picked = {hole.holeOwner, frame.owners[0]},
        .kind = 2,
        .definition = {.type = 4, .subtype = 4, .ints = {12, 4, 0, 3}, .reals = {0.1, 0.0, 0.05}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markLedger();
    const RoadResult r = run(c.request);
    EXPECT_EQ(r.status, 0) << "code " << r.code << " at step " << static_cast<int>(r.step);
    if (r.status != 0) continue;
    EXPECT_NE(r.owner, 0);
    EXPECT_NE(r.satellite, 0);
    EXPECT_GE(r.number, 801);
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
  struct Case {
    std::string what;
    RoadRequest request;
    const char* failing;  // a service failed on its first call, or null
    RoadStep step;
    std::int32_t code;
    bool created;
  };
  const std::vector<Case> cases = {
      {"datum A defined again, on its found owner",
       {.picked = {frame.faces[0]}, .definition = {.type = 1, .subtype = 1, .strs = {"A"}}},
       nullptr, RoadStep::kCheck, 18126, false},
      {"a type-7 definition on a new owner",
       {.picked = {free(1)}, .definition = {.type = 7, .subtype = 1}},
       nullptr, RoadStep::kCheck, 18104, true},
      {"a flatness whose write fails, on a new owner",
       {.picked = {free(1)}, .definition = {.type = 2, .subtype = 1, .ints = {0, 0}, .reals = {0.05}}},
       "g7lscr", RoadStep::kWrite, kInjected, true},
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
    EXPECT_EQ(r.created, c.created ? 1 : 0);
    EXPECT_EQ(r.ownerRemoved, c.created);
    EXPECT_EQ(r.removeCode, 0);
    EXPECT_EQ(r.satellite, 0);
    EXPECT_EQ(fx::firstDifference(before, now()), "");
    expectBalanced();
  }
}

TEST_F(Road, TheRoadAsOneCallSurvivesEachFailedCall) {
  // A flatness on a face with no owner: the owner is created, checked and written each run.
  const RoadRequest request = {
      .picked = {free(1)},
      .definition = {.type = 2, .subtype = 1, .ints = {0, 0}, .reals = {0.05}}};
  m().enumerations.clear();
  const Id baseline = m().lastId();
  const auto reset = [&, baseline] {
    for (Id e = m().lastId(); e > baseline; --e) m().erase(e);
    m().enumerations.clear();
    for (Id f : frame.part.faces)
      if (m().pointingAt(f).empty()) m().setStateWord(f, 0);
  };
  RoadResult r;
  sweepFaults(host(), {.routine = "gt3wts",
                       .call = [&](std::int32_t& e) {
                         r = run(request);
                         e = r.code;
                         return r.status;
                       },
                       .check =
                           [&](const FaultPoint& p, int status, std::int32_t e) {
                             // Only the display-state move of the selection forgives a
                             // failure; a failed run's code is the failing routine's own.
                             if (status == 0) {
                               EXPECT_TRUE(p.service == "girhlt" || p.service == "giihlt") << p;
                               return;
                             }
                             EXPECT_NE(e, 0) << p;
                             EXPECT_EQ(r.removeCode, 0) << p;
                             EXPECT_EQ(r.satellite, 0) << p;
                           },
                       .code = kInjected,
                       .reset = reset,
                       .writes = true,
                       .ignoreTags = true});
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
