// The fault sweeps of the leader builder's four entries: every call that reports a status failed
// in turn, with the host's leader refusals (5813, 5792), axes not of unit length (4722) and the
// missing link that gt3rst reports as 18159 among the codes. Each run must
// end as the builder says (a code passed or mapped, 18185 where no leader comes of it, a handled
// code gone on from), leave the drafting switch off and the ledger balanced, and change nothing
// in the model but what a call of the builder keeps: "LVMECA" raised, the presentation type,
// the leader made, the mode-3 offset record and a dropped knee's MarkCode 1.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "annotation_geometry/leader_builder.hpp"
#include "frame/codes.hpp"
#include "gdt/relations.hpp"
#include "host/host_codes.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/leader_geometry_fixtures.hpp"
#include "minihost/testing/path_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "support/leader_fixture.hpp"
#include "support/projection_sweep.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

using minihost::model::AnnotationState;
using LoggedCall = minihost::testing::Call;
using projection::mapped;

// How a run must end.
enum class Ending : std::uint8_t {
  GoesOn,      // the failure is handled: status 0
  Mapped,      // the style-1 code of the failure
  NotCreated,  // 18185
  Default,     // a clean-up call failed: 4
};

// What a scenario's leader is, for the rules of its refusals.
struct Shape {
  bool threePoints = false;     // gyatlp is given three points
  bool retriesOnSaved = false;  // mode 1 with a saved element: a refusal is retried on it
  bool fallback = false;        // the first projection fails and the construction point takes over
};

// Where a failed call stands in the run's log.
struct Place {
  std::size_t at = 0;     // its index
  int depth = 0;          // frames open around it: 1 the builder's own
  std::size_t frame = 0;  // at depth 2 and more: the giuope of the routine the builder called
  bool wentOn = false;    // that routine took its normal exit
};

std::optional<Place> placeOf(const std::vector<LoggedCall>& calls, std::size_t from,
                             const std::string& service, std::int32_t k) {
  int depth = 0;
  std::int32_t seen = 0;
  std::size_t frame = 0;
  for (std::size_t i = from; i < calls.size(); ++i) {
    if (calls[i].service == "giuope" && ++depth == 2) frame = i;
    if (calls[i].service != service || ++seen != k) {
      if (calls[i].service == "giuclo") --depth;
      continue;
    }
    Place p{i, depth, frame, false};
    if (depth < 2) return p;
    for (std::size_t j = i + 1, open = static_cast<std::size_t>(depth); j < calls.size(); ++j) {
      if (calls[j].service == "giuope") ++open;
      if (calls[j].service == "giuclo" && --open < 2) {
        p.wentOn = !calls[j].ints.empty() && calls[j].ints.back() == 0;
        break;
      }
    }
    return p;
  }
  return std::nullopt;
}

// The routines the builder calls, told apart by their first call.
bool isProjection(const std::vector<LoggedCall>& calls, std::size_t frame) {
  return frame + 1 < calls.size() && calls[frame + 1].service == "autfon";
}
bool isEndSymbol(const std::vector<LoggedCall>& calls, std::size_t frame) {
  return frame + 1 < calls.size() && calls[frame + 1].service == "gyucnv";
}

// The builder's own calls of `service` (at depth 1) in [from, to).
std::int32_t ownCalls(const std::vector<LoggedCall>& calls, std::size_t from, std::size_t to,
                      std::string_view service) {
  std::int32_t n = 0;
  int depth = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (calls[i].service == "giuope") ++depth;
    if (depth == 1 && calls[i].service == service) ++n;
    if (calls[i].service == "giuclo") --depth;
  }
  return n;
}
// The giuope of the first routine the builder called (0 when none).
std::size_t firstFrame(const std::vector<LoggedCall>& calls, std::size_t from) {
  for (std::size_t i = from + 1; i < calls.size(); ++i)
    if (calls[i].service == "giuope") return i;
  return 0;
}

// Whether a routine the builder called before `to` opened a projection's frame.
bool projectedBefore(const std::vector<LoggedCall>& calls, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i + 1 < to; ++i)
    if (calls[i].service == "giuope" && calls[i + 1].service == "autfon") return true;
  return false;
}

// How a run must end, and its code when it fails with a mapped one.
struct Expected {
  Ending ending = Ending::Mapped;
  std::int32_t code = 0;
};

// The code the routine the builder called reported from its frame at `frame` (its first
// asftier after it), passed on or mapped as the builder takes it.
std::int32_t calleeCode(const minihost::testing::CallLog& log, std::size_t from,
                        std::size_t reportsFrom, std::size_t frame, bool passed) {
  const std::vector<LoggedCall>& calls = log.calls();
  std::size_t nth = 0;
  for (std::size_t i = from; i < calls.size(); ++i) {
    if (calls[i].service != "asftier") continue;
    if (i > frame) {
      for (std::size_t r = reportsFrom; r < log.reports().size(); ++r)
        if (log.reports()[r].service == "asftier" && nth-- == 0)
          return passed ? log.reports()[r].code : mapped(log.reports()[r].code);
      break;
    }
    ++nth;
  }
  return -1;
}

// `findsSatellite`: modes 0 and 3, which find the satellite with gt3rst.
Expected expectedOf(const minihost::testing::CallLog& log, std::size_t from,
                    std::size_t reportsFrom, const FaultPoint& p, std::int32_t code,
                    const Shape& shape, bool findsSatellite) {
  const std::vector<LoggedCall>& calls = log.calls();
  const Expected mappedCode{Ending::Mapped, mapped(code)};
  const std::optional<Place> at = placeOf(calls, from, p.service, p.k);
  if (!at) return mappedCode;
  if (at->depth >= 2) {
    if (at->wentOn || isEndSymbol(calls, at->frame)) return {Ending::GoesOn};
    if (isProjection(calls, at->frame)) {
      const bool first = !projectedBefore(calls, from, at->frame);
      return {shape.fallback && first ? Ending::GoesOn : Ending::NotCreated};
    }
    // gt3rst once the leader is made: the end symbol's set is found another way.
    if (ownCalls(calls, from, at->frame, "gyatlp") > 0) return {Ending::GoesOn};
    // gt3rst finding the satellite in modes 0 and 3 (the first routine called): its code passed.
    const bool passed = findsSatellite && firstFrame(calls, from) == at->frame;
    return {Ending::Mapped, calleeCode(log, from, reportsFrom, at->frame, passed)};
  }
  const std::string& before = at->at > from ? calls[at->at - 1].service : std::string();
  if (ownCalls(calls, from, at->at, "asilerr") > 0) return {Ending::Default};
  // The pool selection is passed on unchanged.
  if (p.service == "gmuppl") return {Ending::Mapped, code};
  if (p.service == "girtps" && before == "giitns") return {Ending::GoesOn};
  // A working plane's axes not of unit length, once split: made unit. (Instead of its work the
  // split leaves no axes to make unit.)
  if (p.service == "ynqpcm" && code == host_code::kAxesNotUnit && p.afterWork && before != "gytudb")
    return {Ending::GoesOn};
  if (p.service == "gyatlp") {
    const std::int32_t nth = ownCalls(calls, from, at->at, "gyatlp") + 1;
    if (!shape.threePoints)
      return shape.retriesOnSaved && nth == 1 ? Expected{Ending::GoesOn} : mappedCode;
    // One retry of each: a 5813, and a 5792 in mode 1 with a saved point.
    const bool retried = code == host_code::kLeaderKneeAtEnd ||
                         (code == host_code::kLeaderConflict && shape.retriesOnSaved);
    return {retried && nth == 1 ? Ending::GoesOn : Ending::NotCreated};
  }
  if ((p.service == "gynanl" || p.service == "gymtyp") &&
      (projectedBefore(calls, from, at->at) || ownCalls(calls, from, at->at, "gyatlp") > 0))
    return {Ending::Default};
  return mappedCode;
}

// A scenario: the entry, its call, what its leader is, and the codes it is swept with.
struct Scenario {
  const char* what;
  Entry entry;
  Shape shape;
  std::vector<std::int32_t> codes{9999};
};

// The fixture of the sweeps, with what every run may change and how it is taken back.
class LeaderSweep : public LeaderFixture {
 protected:
  void SetUp() override {
    LeaderFixture::SetUp();
    // The status element the end symbol may ask for exists: finding it writes nothing.
    ASSERT_NE(m().statusElementOrNew(part.set), 0);
  }

  // What the runs compare with: the annotation's state and the satellite's record 1.
  struct State {
    AnnotationState annotation;
    std::optional<DataRecord> record;
  };
  State stateOf(Id annotation) {
    State s;
    s.annotation = m().draftingObjects().annotations[annotation];
    if (const DataRecord* r = m().record(tolerance, rel::kRecordLeaderOffset)) s.record = *r;
    return s;
  }
  void restore(Id annotation, const State& s) {
    m().draftingObjects().annotations[annotation] = s.annotation;
    m().removeRecord(tolerance, rel::kRecordLeaderOffset);
    if (s.record) m().writeRecord(tolerance, rel::kRecordLeaderOffset, *s.record);
  }

  // Sweeps `call` on `annotation` (the clean run first, its result what a run may keep).
  void sweep(const Scenario& sc, Id annotation, const Call& call) {
    const State start = stateOf(annotation);
    const Built clean = build(sc.entry, call);
    ASSERT_EQ(clean.status, 0) << sc.what << ": code " << clean.err;
    const State cleanEnd = stateOf(annotation);
    ASSERT_EQ(cleanEnd.annotation.leaders.size(), start.annotation.leaders.size() + 1);
    ASSERT_EQ(cleanEnd.annotation.leaders.back().pointCount, sc.shape.threePoints ? 3 : 2)
        << sc.what;
    restore(annotation, start);
    const minihost::testing::ModelSnapshot model = minihost::testing::snapshot(m());

    for (const std::int32_t code : sc.codes) {
      SCOPED_TRACE(std::string(sc.what) + ", code " + std::to_string(code));
      std::size_t from = 0, reportsFrom = 0;
      const bool findsSatellite = sc.entry == Entry::Rebuild || sc.entry == Entry::WithOffset;
      Built b;
      const std::int32_t* pointFlag = sc.entry == Entry::ForPoint ? &b.pointFlag : nullptr;
      sweepFaults(
          host(),
          {.routine = entryName(sc.entry),
           .call =
               [&](std::int32_t& err) {
                 from = log().calls().size();
                 reportsFrom = log().reports().size();
                 return callEntry(sc.entry, call, b, err);
               },
           .check =
               [&](const FaultPoint& p, int status, std::int32_t err) {
                 checkRun(p,
                          expectedOf(log(), from, reportsFrom, p, code, sc.shape, findsSatellite),
                          status, err, pointFlag, annotation, start, cleanEnd, model);
               },
           .code = code,
           .reset = [&] { restore(annotation, start); },
           .writes = true,
           .keepsOnFailure = true,
           .afterWork = code == host_code::kAxesNotUnit});
    }
    restore(annotation, start);
  }

  // `pointFlag`: mode 1's (else null), which a failed call leaves 0.
  void checkRun(const FaultPoint& p, const Expected& expected, int status, std::int32_t err,
                const std::int32_t* pointFlag, Id annotation, const State& start,
                const State& cleanEnd, const minihost::testing::ModelSnapshot& model) {
    switch (expected.ending) {
      case Ending::GoesOn:
        EXPECT_EQ(status, 0) << p << " is handled";
        EXPECT_EQ(err, 0) << p;
        break;
      case Ending::Mapped:
        EXPECT_EQ(status, 1) << p;
        EXPECT_EQ(err, expected.code) << p;
        break;
      case Ending::NotCreated:
        EXPECT_EQ(status, 1) << p;
        EXPECT_EQ(err, code::kLeaderNotCreated) << p;
        break;
      case Ending::Default:
        EXPECT_EQ(status, 1) << p;
        EXPECT_EQ(err, 4) << p << ": a clean-up call failed";
        break;
    }
    EXPECT_FALSE(host().draftingSwitch) << p;
    if (pointFlag != nullptr && status != 0) {
      EXPECT_EQ(*pointFlag, 0) << p << ": no point reported on a failure";
    }
    keptOnly(p, status, err, annotation, start, cleanEnd);
    // What stays once the kept changes are taken back: the model as it was.
    restore(annotation, start);
    const std::string d =
        minihost::testing::firstDifference(model, minihost::testing::snapshot(m()));
    EXPECT_EQ(d, "") << p;
  }

  // The changes a run may keep, each as the builder makes it.
  void keptOnly(const FaultPoint& p, int status, std::int32_t err, Id annotation,
                const State& start, const State& cleanEnd) {
    const State now = stateOf(annotation);
    const AnnotationState& a = now.annotation;
    const AnnotationState& before = start.annotation;
    // "LVMECA" raised to 23 and left so, or not reached.
    EXPECT_TRUE(a.lvmeca == before.lvmeca || a.lvmeca == cleanEnd.annotation.lvmeca) << p;
    if (status == 0) {
      EXPECT_EQ(a.lvmeca, cleanEnd.annotation.lvmeca) << p;
    }
    // The presentation type: kind 9 turned to 15, back after 18185 when turned or left without
    // leaders.
    if (err == code::kLeaderNotCreated) {
      const bool back =
          before.kind == kKindMultiLine || (before.kind == kKindTurned && before.leaders.empty());
      EXPECT_EQ(a.kind, back ? kKindMultiLine : before.kind) << p;
    } else if (err == 4) {
      EXPECT_TRUE(a.kind == before.kind || a.kind == kKindMultiLine || a.kind == kKindTurned) << p;
    } else {
      EXPECT_TRUE(a.kind == before.kind || (before.kind == kKindMultiLine && a.kind == kKindTurned))
          << p;
      if (status == 0) {
        EXPECT_EQ(a.kind, cleanEnd.annotation.kind) << p;
      }
    }
    // The leader: one made, also by a run that failed after making it.
    const std::size_t made = a.leaders.size() - before.leaders.size();
    EXPECT_TRUE(a.leaders.size() >= before.leaders.size() && made <= 1) << p;
    if (status == 0) {
      EXPECT_EQ(made, 1u) << p;
    }
    if (made == 1) {
      const auto& l = a.leaders.back();
      const auto& want = cleanEnd.annotation.leaders.back();
      EXPECT_EQ(l.anchor, want.anchor) << p;
      EXPECT_EQ(l.side, want.side) << p;
    }
    if (err == code::kLeaderNotCreated) {
      EXPECT_EQ(made, 0u) << p;
    }
    // Record 1 of the satellite: as it was, as the clean run left it (the offset written, or
    // erased with a dropped knee's MarkCode 1), or (mode 3) the offset written before a failure.
    const bool asBefore = now.record == start.record;
    const bool asClean = now.record == cleanEnd.record;
    const bool written = now.record.has_value() && now.record->r8.size() == 1 && mode3Offset &&
                         now.record->r8[0] == *mode3Offset;
    EXPECT_TRUE(asBefore || asClean || written) << p;
  }

  std::optional<double> mode3Offset;  // the offset mode 3 writes, when a scenario sets one
};

// Mode 0 on a kind-9 annotation with an offset: the presentation turned, the ExtentBox, a knee
// from the offset, a three-point leader, the end symbol.
TEST_F(LeaderSweep, ModeZeroWithAnOffsetKnee) {
  ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindMultiLine));
  ASSERT_TRUE(m().setLeaderOffsetFlag(tolerance, 1));
  m().writeRecord(tolerance, rel::kRecordLeaderOffset, DataRecord{{}, {}, {2.5}, {}});
  sweep({"mode 0, kind 9, an offset knee",
         Entry::Rebuild,
         {.threePoints = true},
         {9999, 198, 3, host_code::kLeaderKneeAtEnd, host_code::kNoLink}},
        main, on(point(70, 50, 0)));
}

// Mode 1 on a line with the single-leader flag and an offset: the knee across the support, a
// three-point leader on the support retried on the saved point.
TEST_F(LeaderSweep, ModeOneOnASupportWithAKnee) {
  ASSERT_TRUE(m().setLeaderOffsetFlag(tolerance, 1));
  m().writeRecord(tolerance, rel::kRecordLeaderOffset, DataRecord{{}, {}, {2.5}, {}});
  LineRecord r;
  r.values = {0, 60, 1, 0, 0, 0, 0, 0};
  const auto line = host().geometry().addLine(m(), r, false);
  ASSERT_TRUE(line.ok());
  sweep({"mode 1, a knee on a support",
         Entry::ForPoint,
         {.threePoints = true, .retriesOnSaved = true},
         {9999, host_code::kLeaderConflict}},
        main, on(line.value, 0, 1));
}

// Mode 1 on a line with the single-leader flag: a two-point leader on the support.
TEST_F(LeaderSweep, ModeOneOnASupport) {
  LineRecord r;
  r.values = {0, 60, 1, 0, 0, 0, 0, 0};
  const auto line = host().geometry().addLine(m(), r, false);
  ASSERT_TRUE(line.ok());
  sweep({"mode 1, a support",
         Entry::ForPoint,
         {.retriesOnSaved = true},
         {9999, host_code::kLeaderConflict}},
        main, on(line.value, 0, 1));
}

// Mode 2, direct attach on a face set: its first face's base surface.
TEST_F(LeaderSweep, ModeTwoDirectOnAFaceSet) {
  const fx::LeaderFaces faces = fx::addLeaderFaces(host());
  sweep({"mode 2, direct on a skin", Entry::ForTolerance, {}}, main, on(faces.skin, 1));
}

// Mode 1, direct attach on a reference keeping a point: the point made for the call.
TEST_F(LeaderSweep, ModeOneDirectOnAReference) {
  const Id kept = fx::addKeptReference(m(), minihost::geometry::Vec3{30, 5, 0});
  sweep({"mode 1, direct on a reference", Entry::ForPoint, {}}, main, on(kept, 1));
}

// Mode 2 with the single-leader flag on references: one naming a caller's temporary line, which
// the projection hands back as the support and which stays the caller's on every exit, and one
// keeping a line's record, whose line is made for the call.
TEST_F(LeaderSweep, ModeTwoOnAReferenceWithASingleLeader) {
  LineRecord r;
  r.values = {0, 60, 1, 0, 0, 0, 0, 0};
  const auto line = host().geometry().addLine(m(), r, true);
  ASSERT_TRUE(line.ok());
  sweep({"mode 2, a reference naming a temporary line", Entry::ForTolerance, {}}, main,
        on(fx::addReference(m(), line.value), 0, 1));
  sweep({"mode 2, a reference keeping a line", Entry::ForTolerance, {}}, main,
        on(fx::addKeptReference(m(), r), 0, 1));
}

// Mode 3 with a position: the offset written, its knee dropped (the end along u).
TEST_F(LeaderSweep, ModeThreeWithADroppedKnee) {
  ASSERT_TRUE(m().setLeaderOffsetFlag(tolerance, 1));
  m().setMark(tolerance, rel::kMarkLeader);
  Call c = on(point(0, 18, 0));
  c.position = {15, 30};
  mode3Offset = 10.0;
  sweep({"mode 3, a dropped knee", Entry::WithOffset, {}}, main, c);
}

// Another drafting annotation in the part's tolerancing set, with a leader already.
class OtherAnnotationSweep : public LeaderSweep {
 protected:
  void SetUp() override {
    LeaderSweep::SetUp();
    other = m().create(minihost::model::type::kOtherAnnotation, 1, part.set);
    ASSERT_TRUE(m().setOwningSet(other, part.set));
    ASSERT_TRUE(fx::place(m(), other, fx::frameBlock(view, {10, 10})));
    ASSERT_TRUE(fx::setAnnotationKind(m(), other, kKindOther));
  }
  Call onOther(Id target, std::int32_t singleLeader = 0) const {
    return Call{other, tolerance, target, 0, singleLeader, {}};
  }
  Id other = 0;
};

// Mode 2 on a face: the working plane, the reference point (t3gwnem), the construction point
// asked on the face (t3gvons) and projected.
TEST_F(OtherAnnotationSweep, ModeTwoOnAFace) {
  const fx::LeaderFaces faces = fx::addLeaderFaces(host());
  ASSERT_NE(fx::addLeader(m(), other, {{0, 0}, {1, 1}}), 0);
  sweep({"mode 2, a construction point on a face",
         Entry::ForTolerance,
         {},
         {9999, host_code::kAxesNotUnit}},
        other, onOther(faces.holeCopy, 1));
}

// Mode 1 marked 106 on a reference: the end of the last dimension on the target.
TEST_F(OtherAnnotationSweep, ModeOneOnADimensionEnd) {
  LineRecord r;
  r.values = {0, 40, 0, 0, 1, 30, 0, 0};
  const auto upright = host().geometry().addLine(m(), r, false);
  ASSERT_TRUE(upright.ok());
  const Id reference = fx::addReference(m(), upright.value);
  const std::int32_t front = fx::addView(host(), fx::kFrontView.values);
  ASSERT_NE(front, 0);
  const Id dimension = fx::addDimensionAnnotation(m(), part.owner, numberOf(2, 0));
  fx::Placement placed;
  placed.view = front;
  placed.points = {{10, 5}, {30, 25}};
  ASSERT_TRUE(fx::place(m(), dimension, placed));
  m().setMark(other, leader::kMarkDimensionEnd);
  sweep({"mode 1, a dimension end", Entry::ForPoint, {.fallback = true}}, other,
        onOther(reference));
}

// Mode 2 on a plane element the moved working plane coincides with: the construction point
// takes over the projection, which fails in the clean run already.
TEST_F(OtherAnnotationSweep, ModeTwoWithTheConstructionPointTakingOver) {
  const auto plane =
      host().geometry().addPlane(m(), fx::frameOf({3, 4, 7}, {1, 0, 0}, {0, 1, 0}), false);
  ASSERT_TRUE(plane.ok());
  sweep({"mode 2, the construction point takes over", Entry::ForTolerance, {.fallback = true}},
        other, onOther(plane.value));
}

}  // namespace
}  // namespace gdt::test
