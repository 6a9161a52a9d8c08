// The drafting view of a tolerance annotation (GT3XBP, GT3XBP1), called by name: of several view
// frames, the first whose normal is parallel to the annotation plane's, or the nearest one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

constexpr std::int32_t kRefused = 18151;
constexpr std::int32_t kInternal = 18100;
constexpr char kInternalText[] = "ERROR IN VX&R SOFTWARE";

// Views at height z facing +z (the annotation plane's way) or -z, and one facing -y.
ViewAxisFrame facingUp(double z) { return fx::frameOf({3, 4, z}, {1, 0, 0}, {0, 1, 0}); }
ViewAxisFrame facingDown(double z) { return fx::frameOf({-2, 1, z}, {0, 1, 0}, {1, 0, 0}); }
const ViewAxisFrame kFront = fx::kFrontView;

// A box part's owner with a type-4 tolerance whose main annotation lies on a plane element at
// z = 10, facing +z.
class AnnotationView : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
    tolerance = fx::addType4(m(), part.owner, 0, 1, {0, 0, 5}, {0.1});
    main = fx::addMainAnnotation(m(), part.owner, numberOf(4, 0));
    plane = fx::addPlaneElement(m(), fx::planeFrame({0, 0, 10}, {0, 0, 1}));
    planeLink = m().link(main, rel::kLinkPlain, plane);
  }
  // The annotation on another plane element (0: on none).
  void onPlane(Id other) {
    if (planeLink != 0) {
      ASSERT_TRUE(m().removeLink(planeLink));
    }
    planeLink = other != 0 ? m().link(main, rel::kLinkPlain, other) : 0;
  }
  minihost::model::Model& m() { return host().model(); }

  static std::vector<double> flat(const std::vector<ViewAxisFrame>& views) {
    std::vector<double> out;
    for (const ViewAxisFrame& v : views) out.insert(out.end(), v.values.begin(), v.values.end());
    return out;
  }
  int first(const std::vector<ViewAxisFrame>& views, std::int32_t& e) {
    const std::vector<double> values = flat(views);
    const auto n = static_cast<std::int32_t>(views.size());
    index = -1;
    return module().call<exp::GT3XBP>(kModel, tolerance, n, values.data(), index, e);
  }
  int nearest(const std::vector<ViewAxisFrame>& views, std::int32_t& e) {
    const std::vector<double> values = flat(views);
    const auto n = static_cast<std::int32_t>(views.size());
    index = element = -1;
    distance = -1.0;
    return module().call<exp::GT3XBP1>(kModel, tolerance, n, values.data(), element, index,
                                       distance, e);
  }
  int first(const std::vector<ViewAxisFrame>& views) { return first(views, err); }
  int nearest(const std::vector<ViewAxisFrame>& views) { return nearest(views, err); }

  fx::BoxPart part;
  Id tolerance = 0, main = 0, plane = 0;
  minihost::model::LinkId planeLink = 0;
  std::int32_t index = -1, element = -1, err = -1;
  double distance = -1.0;
};

TEST_F(AnnotationView, ATolerancewithoutAMainAnnotationHasNoView) {
  tolerance = fx::addType4(m(), part.owner, 1, 1, {0, 0, 5}, {0.1});
  markLedger();
  log().clear();
  ASSERT_EQ(first({facingUp(10)}), 0);
  EXPECT_EQ(index, 0);
  ASSERT_EQ(nearest({facingUp(10)}), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(element, 0);
  EXPECT_EQ(distance, 0.0);
  EXPECT_EQ(log().count("t3grcsa"), 0);
  expectBalanced();
}

TEST_F(AnnotationView, NoViewParallelToThePlane) {
  const std::vector<ViewAxisFrame> views{kFront, fx::frameOf({0, 0, 0}, {0, 1, 0}, {0, 0, 1})};
  ASSERT_EQ(first(views), 0);
  EXPECT_EQ(index, 0);
  ASSERT_EQ(nearest(views), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(distance, 0.0);
  EXPECT_EQ(element, plane);
}

TEST_F(AnnotationView, TheFirstParallelViewInEitherSense) {
  ASSERT_EQ(first({kFront, facingUp(40), facingUp(10)}), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(index, 2);
  ASSERT_EQ(first({kFront, facingDown(-30), facingUp(10)}), 0);
  EXPECT_EQ(index, 2);
}

// Both modes take the normal of the plane element, not of the frame the annotation is drawn in.
TEST_F(AnnotationView, TheNormalIsThePlaneElements) {
  ASSERT_TRUE(m().setViewFrame(main, kFront.values));
  ASSERT_EQ(first({kFront, facingUp(40)}), 0);
  EXPECT_EQ(index, 2);
  ASSERT_EQ(nearest({kFront, facingUp(40)}), 0);
  EXPECT_EQ(index, 2);
  EXPECT_DOUBLE_EQ(distance, 30.0);
}

// The nearest rule: the qualifying view whose origin lies nearest to the plane, the first of
// equals; a view in the plane (within t2 = 0.01) facing the other way only when no view in the
// plane faces its way and it is nearer than the one chosen.
TEST_F(AnnotationView, TheNearestView) {
  struct Case {
    const char* what;
    std::vector<ViewAxisFrame> views;
    std::int32_t index;
    double distance;
  };
  const Case cases[] = {
      {"distances 5 and 3: the second", {facingUp(15), facingUp(13)}, 2, 3.0},
      {"equal distances: the first", {facingUp(15), facingUp(5)}, 1, 5.0},
      {"a view not parallel between", {facingUp(15), kFront, facingUp(12)}, 3, 2.0},
      {"far views facing the other way count as any", {facingDown(14), facingUp(13)}, 2, 3.0},
      {"a reversed view in the plane, nearer than the others",
       {facingDown(10), facingUp(12)},
       1,
       0.0},
      {"a reversed view in the plane after a farther one", {facingUp(14), facingDown(10)}, 2, 0.0},
      {"a reversed view within t2", {facingUp(11), facingDown(10.008)}, 2, 0.008},
      {"the later of two reversed views in the plane",
       {facingDown(10.005), facingDown(10)},
       2,
       0.0},
      {"only views facing the other way: the nearest", {facingDown(14), facingDown(10)}, 2, 0.0},
      {"a same-side view in the plane keeps a reversed one out",
       {facingDown(10), facingUp(10)},
       2,
       0.0},
      {"a same-side view in the plane before a reversed one",
       {facingUp(10), facingDown(10)},
       1,
       0.0},
      {"a same-side view within t2 keeps a nearer reversed one out",
       {facingDown(10), facingUp(10.004)},
       2,
       0.004},
      {"just beyond t2 a reversed view is an ordinary one", {facingDown(10.02)}, 1, 0.02},
  };
  for (const Case& c : cases) {
    markLedger();
    ASSERT_EQ(nearest(c.views), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(index, c.index) << c.what;
    EXPECT_NEAR(distance, c.distance, 1e-9) << c.what;
    EXPECT_EQ(element, plane) << c.what;
    expectBalanced(c.what);
  }
}

// Without a plane element the annotation's own frame, the one it is drawn in, gives the normal
// and the plane; so it does for a plane element that keeps no frame (a face of the solid).
TEST_F(AnnotationView, WithoutAPlaneElementTheAnnotationsOwnFrame) {
  struct Case {
    const char* what;
    bool onTheTopFace;  // else on no plane element
    bool drawn;         // a frame set for the annotation, else the plain one (z = 0, facing +z)
    ViewAxisFrame own;
    std::vector<ViewAxisFrame> views;
    std::int32_t first, nearest;
    double distance;
  };
  const ViewAxisFrame none{};
  const Case cases[] = {
      {"the plain frame", false, false, none, {kFront, facingUp(13), facingUp(2)}, 2, 3, 2.0},
      {"a frame at z = 10",
       false,
       true,
       facingUp(10),
       {kFront, facingUp(13), facingUp(2)},
       2,
       2,
       3.0},
      {"a frame facing down: its side",
       false,
       true,
       facingDown(10),
       {facingUp(10), facingDown(10.002)},
       1,
       2,
       0.002},
      {"on the top face, drawn at z = 10",
       true,
       true,
       facingUp(10),
       {facingUp(13), facingUp(38)},
       1,
       1,
       3.0},
  };
  for (const Case& c : cases) {
    onPlane(c.onTheTopFace ? part.top : 0);
    if (c.drawn) {
      ASSERT_TRUE(m().setViewFrame(main, c.own.values));
    }
    markLedger();
    ASSERT_EQ(first(c.views), 0) << c.what;
    EXPECT_EQ(index, c.first) << c.what;
    ASSERT_EQ(nearest(c.views), 0) << c.what;
    EXPECT_EQ(index, c.nearest) << c.what;
    EXPECT_NEAR(distance, c.distance, 1e-9) << c.what;
    EXPECT_EQ(element, c.onTheTopFace ? part.top : 0) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(AnnotationView, AnOwnFrameWithoutANormalFails) {
  onPlane(0);
  ASSERT_TRUE(m().setViewFrame(main, fx::frameOf({0, 0, 0}, {1, 0, 0}, {2, 0, 0}).values));
  EXPECT_EQ(nearest({facingUp(10)}), 1);
  EXPECT_EQ(err, kInternal);
  EXPECT_EQ(lastMessage(), kInternalText);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(distance, 0.0);
}

// The distance is a length whatever the length of the plane element's axes.
TEST_F(AnnotationView, TheDistanceOfAPlaneOfLongAxes) {
  const Id longAxes = fx::addPlaneElement(m(), fx::planeFrame({0, 0, 10}, {0, 0, 3}));
  onPlane(longAxes);
  ASSERT_EQ(nearest({facingUp(15), facingUp(13)}), 0);
  EXPECT_EQ(index, 2);
  EXPECT_NEAR(distance, 3.0, 1e-9);
  EXPECT_EQ(element, longAxes);
}

TEST_F(AnnotationView, APlaneElementWithoutANormalFails) {
  const Id flat = fx::addPlaneElement(m(), fx::planeFrame({0, 0, 10}, {0, 0, 0}));
  onPlane(flat);
  markLedger();
  EXPECT_EQ(first({facingUp(10)}), 1);
  EXPECT_EQ(err, kInternal);
  EXPECT_EQ(lastMessage(), kInternalText);
  EXPECT_EQ(index, 0);
  expectBalanced();
}

// A view frame without a normal is no view to skip: the call fails.
TEST_F(AnnotationView, AViewFrameWithoutANormalFails) {
  const ViewAxisFrame flat = fx::frameOf({0, 0, 10}, {1, 0, 0}, {-1, 0, 0});
  for (bool mode1 : {false, true}) {
    markLedger();
    EXPECT_EQ(mode1 ? nearest({facingUp(12), flat}) : first({kFront, flat, facingUp(12)}), 1);
    EXPECT_EQ(err, kInternal);
    EXPECT_EQ(lastMessage(), kInternalText);
    EXPECT_EQ(index, 0);
    expectBalanced();
  }
}

TEST_F(AnnotationView, ACountBelowZeroOrViewsMissingAreRefusedBeforeAnythingIsRead) {
  for (std::int32_t n : {-1, -5}) {
    log().clear();
    index = -1;
    const double* none = nullptr;
    EXPECT_EQ(module().call<exp::GT3XBP>(kModel, tolerance, n, none, index, err), 1);
    EXPECT_EQ(err, kRefused);
    EXPECT_EQ(lastMessage(), "INVALID ARGUMENT VALUE");
    EXPECT_EQ(index, 0);
    EXPECT_EQ(log().count("girtol"), 0);
    distance = -1.0;
    EXPECT_EQ(
        module().call<exp::GT3XBP1>(kModel, tolerance, n, none, element, index, distance, err), 1);
    EXPECT_EQ(err, kRefused);
    EXPECT_EQ(element, 0);
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(log().count("girtol"), 0);
  }
  const double* none = nullptr;
  EXPECT_EQ(module().call<exp::GT3XBP>(kModel, tolerance, 2, none, index, err), 1);
  EXPECT_EQ(err, kRefused);
  // No view at all is a question with no answer: index 0.
  ASSERT_EQ(module().call<exp::GT3XBP1>(kModel, tolerance, 0, none, element, index, distance, err),
            0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(element, plane);
}

// Code 7 passes; any other becomes 18100 "ERROR IN VX&R SOFTWARE", none the default code 4.
TEST_F(AnnotationView, TheCodesOfAFailedCall) {
  struct Case {
    std::int32_t code, reported;
  };
  for (const char* service : {"girtol", "t3grcsa", "asrcbe1"})
    for (const Case& c :
         {Case{7, 7}, Case{1, kInternal}, Case{2, kInternal}, Case{3, kInternal},
          Case{36, kInternal}, Case{198, kInternal}, Case{4710, kInternal}, Case{0, 4}}) {
      const std::string what = std::string(service) + " " + std::to_string(c.code);
      host().faults().clear();
      host().faults().failCall(service, 1, c.code);
      EXPECT_EQ(first({facingUp(10)}), 1) << what;
      EXPECT_EQ(err, c.reported) << what;
      EXPECT_EQ(index, 0) << what;
      if (c.reported == kInternal) {
        EXPECT_EQ(lastMessage(), kInternalText) << what;
      }
    }
}

// Whatever exit the failure takes, a host that goes on from it (giufin 0) gets status 0 and the
// code, and the routine makes no call once its frame is closed.
TEST_F(AnnotationView, AFailureTheHostGoesOnFromEndsTheRoutine) {
  struct Case {
    std::int32_t code, reported;
  };
  for (const char* service : {"t3grcsa", "asrcbe1"})
    for (const Case& c : {Case{7, 7}, Case{1, kInternal}, Case{0, 4}}) {
      const std::string what = std::string(service) + " " + std::to_string(c.code);
      host().setGiufinAnswer(c.reported, 0);
      host().faults().clear();
      host().faults().failCall(service, 1, c.code);
      log().clear();
      EXPECT_EQ(first({facingUp(10)}), 0) << what;
      EXPECT_EQ(err, c.reported) << what;
      EXPECT_EQ(index, 0) << what;
      EXPECT_EQ(callsAfterClose(log()), std::vector<std::string>{}) << what;
    }
}

// --- fault sweeps -------------------------------------------------------------------------------

// Every call failed in turn under codes 2, 7 and 198: 7 passed, the others 18100. The split of a
// frame and the read of the plane element's frame are not failures: a run gives the clean run's
// view through them (the annotation's own frame read instead of the plane element's), or fails
// on what they left (a frame without a normal) with 18100.
TEST_F(AnnotationView, FaultSweep) {
  // The annotation drawn in the plane element's frame, for a read that falls back on it.
  ASSERT_TRUE(m().setViewFrame(main, fx::planeFrame({0, 0, 10}, {0, 0, 1}).values));
  const std::vector<ViewAxisFrame> views{kFront, facingUp(14), facingDown(10), facingUp(10.004)};
  struct Path {
    const char* entry;
    bool nearest;
    std::int32_t index;
  };
  for (const Path& p : {Path{"gt3xbp", false, 2}, Path{"gt3xbp1", true, 4}}) {
    SCOPED_TRACE(p.entry);
    const auto call = [&](std::int32_t& e) {
      return p.nearest ? nearest(views, e) : first(views, e);
    };
    ASSERT_EQ(call(err), 0);
    ASSERT_EQ(index, p.index);
    for (std::int32_t code : {2, 7, 198}) {
      SCOPED_TRACE(code);
      sweepFaults(host(), {.routine = p.entry,
                           .call = call,
                           .check =
                               [&](const FaultPoint& point, int status, std::int32_t e) {
                                 const bool unread = point.service == "ynqpcm" ||
                                                     (point.service == "girmat" && point.k == 1);
                                 if (status == 0 && unread) {
                                   EXPECT_EQ(index, p.index) << point;
                                   return;
                                 }
                                 // What an unread failure leaves fails the next call.
                                 EXPECT_EQ(status, 1) << point;
                                 EXPECT_EQ(e, code == 7 && !unread ? 7 : kInternal) << point;
                                 EXPECT_EQ(index, 0) << point;
                               },
                           .code = code,
                           .afterWork = true});
    }
  }
}

}  // namespace
}  // namespace gdt::test
