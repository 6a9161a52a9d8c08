// The host's sections where they meet the paths and the curves: face copies a path makes cut as
// their originals and cleaned up after, the working element of a face cut on the face, the last
// results each section and crossing call leaves, and the temporary flag across those calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/codes.hpp"
#include "minihost/geometry/kernel.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/curve_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/path_fixtures.hpp"
#include "minihost/testing/section_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;
using Ids = std::vector<Id>;
using Record = std::vector<double>;
namespace fx = testing;

constexpr double kEps = 1e-6;

// A host with the planes of the figures and the readers of what the services give.
class SectionIntegration : public ::testing::Test, public HostFixture {
 protected:
  geometry::Kernel& kernel = host.geometry();
  fx::SectionPlanes planes = fx::addSectionPlanes(m);

  Id plane(const gdt::ViewAxisFrame& f) { return fx::addPlaneElement(m, f); }

  Ids take(std::int32_t handle) { return handle == 0 ? Ids{} : takeStack(host, handle); }

  Record record(Id e) {
    std::array<double, gdt::kElementRecordMax> data{};
    std::int32_t count = 0;
    EXPECT_EQ(girmat(mh, e, count, data.data(), err), 0) << e << " err " << err;
    return {data.begin(), data.begin() + count};
  }

  // The last results, read with gucele until it refuses.
  Ids lastResults() {
    Ids ids;
    for (std::int32_t i = 1;; ++i) {
      Id e = -1;
      std::int32_t code = 0;
      if (gucele(i, e, code) != 0) {
        EXPECT_EQ(code, code::kOutOfRange);
        EXPECT_EQ(e, 0);
        return ids;
      }
      ids.push_back(e);
    }
  }

  // The section of a face by a plane element (gscxpf), which must succeed: its results.
  Ids cut(Id planeId, Id face) {
    std::int32_t count = -1;
    Id first = -1;
    EXPECT_EQ(gscxpf(mh, planeId, face, 0, count, first, err), 0) << face << " err " << err;
    const Ids made = lastResults();
    EXPECT_EQ(static_cast<std::size_t>(count), made.size());
    EXPECT_EQ(first, made.empty() ? 0 : made.front());
    return made;
  }

  // The records of the elements, and the elements erased.
  std::vector<Record> recordsOf(const Ids& made) {
    std::vector<Record> out;
    for (const Id e : made) {
      out.push_back(record(e));
      m.erase(e);
    }
    return out;
  }

  // The faces an element gcwvsf made stands for.
  Ids madeFaces(Id made) {
    if (m.find(made)->type == model::type::kSkin) {
      std::int32_t faces = 0, senses = 0, third = 0;
      EXPECT_EQ(gsfisk(mh, made, faces, senses, third, err), 0);
      take(senses);
      take(third);
      return take(faces);
    }
    Ids out;
    std::int32_t previous = 0, end = 0;
    while (end == 0 && out.size() < 20) {
      std::int32_t next = 0;
      EXPECT_EQ(gislim(mh, made, previous, next, end, err), 0);
      if (end == 0) out.push_back(next);
      previous = next;
    }
    return out;
  }
};

void expectSameRecords(const std::vector<Record>& got, const std::vector<Record>& expected,
                       const std::string& what) {
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].size(), expected[i].size()) << what << ", piece " << i;
    for (std::size_t j = 0; j < got[i].size(); ++j)
      EXPECT_NEAR(got[i][j], expected[i][j], kEps) << what << ", piece " << i << " value " << j;
  }
}

// Every face copy gcwvsf makes from a path is cut by gscxpf, and its edges in the plane given by
// gsmxkk, as its original is, under the flag of the call that cuts it.
TEST_F(SectionIntegration, FaceCopiesOfAPathAreCutAsTheirOriginals) {
  const Id x100 = plane(fx::planeX(100)), z40 = plane(fx::planeZ(40)), z0 = plane(fx::planeZ(0));
  for (const fx::Related related : {fx::Related::Face, fx::Related::Skin, fx::Related::Solid}) {
    const fx::LevelTwoPart p = fx::addLevelTwoPart(host, related);
    ASSERT_EQ(gictem(err), 0);
    Id made = 0;
    ASSERT_EQ(gcwvsf(mh, p.part.solid, p.related.front(), made, err), 0) << err;
    const Ids copies = madeFaces(made);
    ASSERT_EQ(copies.size(), p.originals.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
      for (const Id by : {planes.z20, planes.x50, planes.x0, x100, z40, z0}) {
        const std::string what = "copy " + std::to_string(i) + " by plane " + std::to_string(by);
        const std::vector<Record> original = recordsOf(cut(by, p.originals[i]));
        ASSERT_EQ(gictem(err), 0);
        const Ids pieces = cut(by, copies[i]);
        for (const Id e : pieces) EXPECT_TRUE(m.find(e)->temporary()) << what;
        expectSameRecords(recordsOf(pieces), original, what);

        std::int32_t stack = -1;
        ASSERT_EQ(gsmxkk(mh, by, p.originals[i], stack, err), 0) << what;
        const std::vector<Record> ownEdges = recordsOf(take(stack));
        ASSERT_EQ(gictem(err), 0);
        ASSERT_EQ(gsmxkk(mh, by, copies[i], stack, err), 0) << what;
        EXPECT_EQ(lastResults(), Ids{}) << what;
        const Ids edges = take(stack);
        const Ids theirs = kernel.edgesOf(p.originals[i]).value;
        for (const Id e : edges) {
          EXPECT_TRUE(m.find(e)->temporary()) << what;
          EXPECT_EQ(std::find(theirs.begin(), theirs.end(), e), theirs.end()) << what;
        }
        expectSameRecords(recordsOf(edges), ownEdges, what + ", edges");
      }
    }
  }
}

// The clean-up of a path's faces: a copy has no limits, its base surface is the
// original's, erasing it leaves the original and its section as they were, and the base surface
// the original still carries answers 1997 and stays, also for the next copy.
TEST_F(SectionIntegration, ACopyCleanedUpLeavesItsOriginalAndItsBaseSurface) {
  const fx::LevelTwoPart p = fx::addLevelTwoPart(host, fx::Related::Skin);
  Id made = 0;
  ASSERT_EQ(gictem(err), 0);
  ASSERT_EQ(gcwvsf(mh, p.part.solid, p.related.front(), made, err), 0);
  const Ids copies = madeFaces(made);
  ASSERT_EQ(gieras(mh, made, err), 0) << "the skin made goes first";
  ASSERT_EQ(copies.size(), 2u);
  const std::vector<Record> before = recordsOf(cut(planes.z20, p.originals[0]));
  for (std::size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(m.find(copies[i]), nullptr) << "erasing the skin leaves its faces";
    std::int32_t next = -1, end = 0;
    ASSERT_EQ(gislim(mh, copies[i], 0, next, end, err), 0);
    EXPECT_EQ(end, 1);
    Id base = 0;
    std::int32_t word = 0;
    ASSERT_EQ(girbas(mh, copies[i], base, word, err), 0);
    EXPECT_EQ(base, p.bases[i]);
    EXPECT_EQ(gieras(mh, copies[i], err), 0);
    EXPECT_EQ(gieras(mh, base, err), 1);
    EXPECT_EQ(err, code::kBaseSurfaceCarried);
    EXPECT_NE(m.find(base), nullptr);
    EXPECT_EQ(m.baseSurface(p.originals[i]), base) << "the original still carries it";
  }
  expectSameRecords(recordsOf(cut(planes.z20, p.originals[0])), before, "the original");
  EXPECT_EQ(m.temporaryCount(), 0);
  EXPECT_EQ(host.ledger().stacks, 0);
}

// The working element of a face (gcwksc) is cut by gslxpp (a plane) and gscxps (another face) on
// the face, its results read with gucele, and it is erased without touching the face.
TEST_F(SectionIntegration, TheWorkingElementOfAFaceIsCutOnTheFace) {
  const fx::HolePart part = fx::addHolePart(host);
  Id working = 0;
  std::int32_t word5 = -1, code6 = -1, flag = -1;
  ASSERT_EQ(gictem(err), 0);
  ASSERT_EQ(gcwksc(mh, part.oppositeFace, 0, working, word5, code6, err), 0);
  EXPECT_EQ(code6, 10);
  Id line = 0;
  ASSERT_EQ(gictem(err), 0);
  ASSERT_EQ(gslxpp(mh, working, planes.z20, flag, line, err), 0);
  ASSERT_EQ(flag, 0);
  EXPECT_EQ(lastResults(), Ids{line});
  EXPECT_EQ(m.find(line)->type, model::type::kLine);
  EXPECT_TRUE(m.find(line)->temporary());
  const Record l = record(line);
  ASSERT_EQ(l.size(), gdt::LineRecord::kCount);
  gdt::LineRecord r;
  std::copy(l.begin(), l.end(), r.values.begin());
  const auto at = [&](double t) {
    return std::array<double, 3>{r.point()[0] + t * r.direction()[0],
                                 r.point()[1] + t * r.direction()[1],
                                 r.point()[2] + t * r.direction()[2]};
  };
  const std::array<double, 3> a = at(r.start()), b = at(r.end());
  EXPECT_NEAR(std::abs(a[1] - b[1]), 60, kEps);
  EXPECT_NEAR(std::min(a[1], b[1]), 0, kEps);
  EXPECT_NEAR(a[0], 0, kEps);
  EXPECT_NEAR(a[2], 20, kEps);
  EXPECT_EQ(gidelt(mh, line, err), 0);
  EXPECT_EQ(gidelt(mh, working, err), 0);

  ASSERT_EQ(gictem(err), 0);
  ASSERT_EQ(gcwksc(mh, part.holeFace, 0, working, word5, code6, err), 0);
  EXPECT_EQ(code6, 0);
  std::int32_t count = 0;
  Id first = 0;
  ASSERT_EQ(gscxps(mh, planes.z20, working, 0, count, first, err), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(lastResults(), Ids{first});
  EXPECT_EQ(m.find(first)->type, model::type::kCircle);
  ASSERT_EQ(gscxps(mh, planes.x50, working, 0, count, first, err), 0);
  EXPECT_EQ(count, 2);
  const Ids two = lastResults();
  ASSERT_EQ(two.size(), 2u);
  for (const Id e : two) {
    const Record s = record(e);
    ASSERT_EQ(s.size(), gdt::LineRecord::kCount);
    EXPECT_NEAR(std::abs(s[1] - s[0]), 40, kEps) << "on the face, 40 long";
  }
  EXPECT_EQ(gieras(mh, working, err), 0);
  EXPECT_NE(m.find(part.holeFace), nullptr);
  EXPECT_EQ(cut(planes.z20, part.holeFace).size(), 1u);
}

// Every section and crossing call replaces the last results with its own, also with none: after
// two pieces of the hole, each call that gives nothing leaves nothing for gucele, and each that
// gives elements leaves exactly those, in order. gsmxkk and gsoxmb2 give stacks and leave none.
TEST_F(SectionIntegration, EverySectionAndCrossingCallReplacesTheLastResults) {
  const fx::HolePart part = fx::addHolePart(host);
  const fx::PlaneCurves c = fx::addPlaneCurves(host);
  const Id base = fx::addBaseSurface(m, part.holeFace);
  const Id z50 = plane(fx::planeZ(50));
  std::int32_t count = 0, kind = 0, flag = 0, stack = 0;
  Id first = 0, out = 0;
  // A call and what it gives for gucele: its first result and count, or the items of its stack.
  struct Case {
    const char* name;
    std::function<int()> call;
    std::function<Ids()> given;
  };
  const auto counted = [&] {
    Ids ids = lastResults();
    EXPECT_EQ(static_cast<std::size_t>(count), ids.size());
    EXPECT_EQ(first, ids.empty() ? 0 : ids.front());
    return ids;
  };
  const auto stacked = [&] {
    take(stack);
    return Ids{};
  };
  const auto line = [&] { return out == 0 ? Ids{} : Ids{out}; };
  const Case cases[] = {
      {"gslxpp parallel", [&] { return gslxpp(mh, planes.z20, z50, flag, out, err); }, line},
      {"gslxpp", [&] { return gslxpp(mh, planes.z20, planes.x50, flag, out, err); }, line},
      {"gscxps none", [&] { return gscxps(mh, z50, base, 0, count, first, err); }, counted},
      {"gscxps", [&] { return gscxps(mh, planes.x50, base, 0, count, first, err); }, counted},
      {"gscxpf none", [&] { return gscxpf(mh, z50, part.holeFace, 0, count, first, err); },
       counted},
      {"gscxpf", [&] { return gscxpf(mh, planes.z20, part.holeFace, 0, count, first, err); },
       counted},
      {"gsmxkk", [&] { return gsmxkk(mh, planes.x0, part.oppositeFace, stack, err); }, stacked},
      {"gsoxlp parallel", [&] { return gsoxlp(mh, c.lineOff, c.plane, out, kind, err); }, line},
      {"gsoxlp in the plane", [&] { return gsoxlp(mh, c.lineIn, c.plane, out, kind, err); }, line},
      {"gsoxlp", [&] { return gsoxlp(mh, c.lineAcross, c.plane, out, kind, err); }, line},
      {"gsoxcp in the plane",
       [&] { return gsoxcp(mh, c.segmentIn, c.plane, kind, count, first, err); }, counted},
      {"gsoxcp", [&] { return gsoxcp(mh, c.segmentAcross, c.plane, kind, count, first, err); },
       counted},
      {"gsoxkp above", [&] { return gsoxkp(mh, c.circleAbove, c.plane, kind, count, first, err); },
       counted},
      {"gsoxkp", [&] { return gsoxkp(mh, c.circle, c.plane, kind, count, first, err); }, counted},
      {"gsoxmb2", [&] { return gsoxmb2(mh, c.composite, c.plane, count, stack, kind, err); },
       stacked},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_EQ(cut(planes.x50, part.holeFace).size(), 2u) << "two results before";
    ASSERT_EQ(k.call(), 0) << err;
    const Ids given = k.given();
    EXPECT_EQ(lastResults(), given);
    for (const Id e : given) EXPECT_NE(m.find(e), nullptr);
  }
}

}  // namespace
}  // namespace minihost::svc
