// The host's zones, labels and axes of the drafting objects: the name labels of a tolerance
// (gt3xnoa), its projected zones (t3grptz), the walk of a set's members from the set (giset1),
// the angle, centre and transpose services (ynvrvv, ynlgoo, ynmrmm), proximity answers
// (girprox), the local axis element (gircsa), the plane element of an annotation (gt3qpl) and
// the threaded features (gt3qth1), with the arguments each refuses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "minihost/codes.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/occurrence_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "tests/minihost/service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;
namespace fx = testing;

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ZonesAndLabels : ::testing::Test, HostFixture {
  // The items of a stack of `itemSize`-byte items read as T, then the stack freed; empty for 0.
  template <class T>
  std::vector<T> takeItems(std::int32_t handle, std::int32_t itemSize) {
    std::vector<T> out;
    if (handle == 0) return out;
    const WorkStack* s = host.stack(handle);
    EXPECT_NE(s, nullptr) << "stack " << handle;
    if (!s) return out;
    EXPECT_EQ(s->itemSize, itemSize);
    for (std::int32_t i = 1; i <= s->count(); ++i) {
      T v{};
      std::memcpy(&v, s->item(i), sizeof v);
      out.push_back(v);
    }
    host.freeStack(handle);
    return out;
  }
};

TEST(ZonesAndLabelsRegistry, EveryServiceIsLive) {
  for (const char* name : {"gt3xnoa", "t3grptz", "giset1", "ynvrvv", "ynlgoo", "ynmrmm", "girprox",
                           "gircsa", "gt3qpl", "gt3qth1"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- gt3xnoa -----------------------------------------------------------------------------------

// A tolerance labelled by two label satellites (record 125 on each, paired with it as
// addNameLabel pairs them, the later label linked first) and itself the label of another
// element, which carries no record 125 and so is no label of it.
struct LabelledTolerance : ZonesAndLabels {
  Id tolerance = element(model::type::kApplication);
  Id first = element(model::type::kApplication);
  Id second = element(model::type::kApplication);
  Id labelled = element(model::type::kApplication);
  LabelledTolerance() {
    fx::addNameLabel(m, second, tolerance, 2, 3.0, -4.5);
    fx::addNameLabel(m, tolerance, labelled, 7, 9.0, 9.0);
    fx::addNameLabel(m, first, tolerance, 1, 1.5, -0.25);
  }

  struct Labels {
    std::int32_t count = -1;
    std::vector<Id> labels;
    std::vector<std::int32_t> sides;
    std::vector<std::array<double, 2>> offsets;
  };
  Labels labelsOf(Id satellite) {
    Labels got;
    std::int32_t s1 = -1, s2 = -1, s3 = -1;
    EXPECT_EQ(gt3xnoa(mh, satellite, got.count, s1, s2, s3, err), 0) << "code " << err;
    EXPECT_EQ(s1 == 0, got.count == 0);
    EXPECT_EQ(s2 == 0, got.count == 0);
    EXPECT_EQ(s3 == 0, got.count == 0);
    got.labels = takeItems<Id>(s1, 4);
    got.sides = takeItems<std::int32_t>(s2, 4);
    got.offsets = takeItems<std::array<double, 2>>(s3, 16);
    return got;
  }
};

TEST_F(LabelledTolerance, LabelsComeInLinkOrderWithTheirSidesAndOffsets) {
  const std::int32_t stacks = host.ledger().stacks;
  const Labels got = labelsOf(tolerance);
  EXPECT_EQ(got.count, 2);
  EXPECT_EQ(got.labels, (std::vector<Id>{second, first}));
  EXPECT_EQ(got.sides, (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(got.offsets, (std::vector<std::array<double, 2>>{{3.0, -4.5}, {1.5, -0.25}}));
  EXPECT_EQ(host.ledger().stacks, stacks) << "the three stacks are the caller's";

  const Labels ofLabelled = labelsOf(labelled);
  EXPECT_EQ(ofLabelled.labels, std::vector<Id>{tolerance}) << "the tolerance is its label";
  EXPECT_EQ(ofLabelled.sides, std::vector<std::int32_t>{7});
}

TEST_F(LabelledTolerance, WithoutLabelsEveryStackIs0) {
  const std::int32_t stacks = host.ledger().stacks;
  const Id plain = element(model::type::kApplication);
  EXPECT_EQ(labelsOf(plain).count, 0);
  m.erase(first);
  m.erase(second);
  EXPECT_EQ(labelsOf(tolerance).count, 0) << "erased labels are none";
  EXPECT_EQ(host.ledger().stacks, stacks);
}

// Only the satellite's own class-126 links count: a one-way link from it to an element carrying
// record 125 is a label, a one-way link from such an element to it is none. The link from the
// other element is made first, so that it would also come first.
TEST_F(LabelledTolerance, OnlyTheSatellitesOwnLinksCount) {
  const Id pointing = element(model::type::kApplication);
  const Id third = element(model::type::kApplication);
  model::DataRecord r;
  r.ints = {6};
  r.r8 = {6.0, 6.0};
  m.writeRecord(pointing, gdt::rel::kRecordNameLabel, r);
  r.ints = {4};
  r.r8 = {0.5, 2.0};
  m.writeRecord(third, gdt::rel::kRecordNameLabel, r);
  m.link(pointing, gdt::rel::kLinkNameLabel, tolerance);
  m.link(tolerance, gdt::rel::kLinkNameLabel, third);
  const Labels got = labelsOf(tolerance);
  EXPECT_EQ(got.labels, (std::vector<Id>{second, first, third}));
  EXPECT_EQ(got.sides, (std::vector<std::int32_t>{2, 1, 4}));
  EXPECT_EQ(got.offsets.back(), (std::array<double, 2>{0.5, 2.0}));
}

// A label whose record 125 holds less than a side and two offsets reads 0 for what it lacks.
TEST_F(LabelledTolerance, AShortRecordReads0ForWhatItLacks) {
  m.writeRecord(second, gdt::rel::kRecordNameLabel, model::DataRecord{});
  model::DataRecord oneOffset;
  oneOffset.ints = {5};
  oneOffset.r8 = {2.5};
  m.writeRecord(first, gdt::rel::kRecordNameLabel, oneOffset);
  const Labels got = labelsOf(tolerance);
  EXPECT_EQ(got.sides, (std::vector<std::int32_t>{0, 5}));
  EXPECT_EQ(got.offsets, (std::vector<std::array<double, 2>>{{0.0, 0.0}, {2.5, 0.0}}));
}

TEST_F(LabelledTolerance, RefusesWhatNamesNoElement) {
  struct Case {
    std::string name;
    std::int32_t model;
    Id satellite;
    std::int32_t code;
  };
  const Case cases[] = {{"element 0", mh, 0, code::kNoElement},
                        {"erased element", mh, erasedElement(), code::kNoElement},
                        {"unknown model", kNoModel, tolerance, code::kBadModel}};
  for (const Case& c : cases) {
    std::int32_t count = 9, s1 = 9, s2 = 9, s3 = 9;
    err = 0;
    EXPECT_EQ(gt3xnoa(c.model, c.satellite, count, s1, s2, s3, err), 1) << c.name;
    EXPECT_EQ(err, c.code) << c.name;
    EXPECT_EQ(count + s1 + s2 + s3, 0) << c.name;
  }
}

// --- t3grptz -----------------------------------------------------------------------------------

// Zone k of a tolerance: a direction, a point, factor word k and a line of its own.
fx::ZoneSpec zone(std::int32_t k) {
  fx::ZoneSpec z;
  z.direction = {0.0, 0.0, 1.0};
  z.point = {10.0 * k, 0.0, 5.0};
  z.factor = k;
  z.line = fx::lineRecord(-1.0 * k, 2.0 * k, {1, 0, 0}, {0, 10.0 * k, 0});
  return z;
}
std::vector<fx::ZoneSpec> oneZone() { return {zone(1)}; }

struct ProjectedZones : ZonesAndLabels {
  Id tolerance = element(model::type::kApplication);
  // Room for four zones, the two past those the host may write kept at a sentinel.
  static constexpr std::int32_t kUntouched = -7;
  std::array<std::int32_t, 4> planes{}, lines{};
  std::int32_t found = -1, n = -1, graphics = -1, count = -1;

  int ask(Id of) {
    planes.fill(kUntouched);
    lines.fill(kUntouched);
    return t3grptz(mh, of, found, planes.data(), lines.data(), n, graphics, count, err);
  }
};

TEST_F(ProjectedZones, OneTwoAndThreeZonesNothingWrittenPastTwo) {
  for (std::int32_t zones = 1; zones <= 3; ++zones) {
    SCOPED_TRACE(std::to_string(zones) + " zones");
    std::vector<fx::ZoneSpec> specs;
    for (std::int32_t k = 1; k <= zones; ++k) specs.push_back(zone(k));
    const Id g1 = element(), g2 = element();
    const fx::ZoneElements made = fx::addProjectedZones(m, tolerance, specs, {g1, g2});
    ASSERT_EQ(made.planes.size(), specs.size());
    ASSERT_EQ(ask(tolerance), 0) << "code " << err;
    EXPECT_EQ(found, 1);
    EXPECT_EQ(n, zones);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(planes[i], i < made.planes.size() ? made.planes[i] : 0) << "slot " << i;
      EXPECT_EQ(lines[i], i < made.lines.size() ? made.lines[i] : 0) << "slot " << i;
    }
    EXPECT_EQ(planes[2], kUntouched);
    EXPECT_EQ(planes[3], kUntouched);
    EXPECT_EQ(lines[2], kUntouched);
    EXPECT_EQ(lines[3], kUntouched);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(takeStack(host, graphics), (std::vector<Id>{g1, g2}));
  }
}

// What the module reads of each zone: gt3xbm of the zone element its geometry (G values 1 to 3,
// Q values 5 to 7) and factor word, girmat of the second element its line record.
TEST_F(ProjectedZones, EachZoneGivesItsGeometryAndLineRecord) {
  const std::vector<fx::ZoneSpec> specs{zone(1), zone(2)};
  const fx::ZoneElements made = fx::addProjectedZones(m, tolerance, specs);
  for (std::size_t i = 0; i < specs.size(); ++i) {
    std::array<double, 10> g{};
    std::int32_t kind = 0, subKind = 0, word9 = -1, factor = -1;
    ASSERT_EQ(gt3xbm(mh, made.planes[i], 0, 0, 0.0, g.data(), kind, subKind, word9, factor, err),
              0);
    EXPECT_EQ((std::array<double, 3>{g[0], g[1], g[2]}), specs[i].direction);
    EXPECT_EQ((std::array<double, 3>{g[4], g[5], g[6]}), specs[i].point);
    EXPECT_EQ(factor, specs[i].factor);
    std::array<double, 15> line{};
    std::int32_t reals = 0;
    ASSERT_EQ(girmat(mh, made.lines[i], reals, line.data(), err), 0);
    ASSERT_EQ(reals, 8);
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(line[k], specs[i].line.values[k]) << k;
  }
}

TEST_F(ProjectedZones, WithoutZonesFoundIs0AndBothSlotsCleared) {
  const std::int32_t stacks = host.ledger().stacks;
  ASSERT_EQ(ask(tolerance), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(n + graphics + count, 0);
  EXPECT_EQ(planes[0] + planes[1] + lines[0] + lines[1], 0);
  EXPECT_EQ(planes[2], kUntouched);

  // Zones whose elements are gone and graphics that are gone are none.
  const Id g = element();
  const fx::ZoneElements made = fx::addProjectedZones(m, tolerance, oneZone(), {g});
  m.erase(made.lines[0]);
  m.erase(g);
  ASSERT_EQ(ask(tolerance), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(planes[0], 0);
  EXPECT_EQ(graphics, 0);
  EXPECT_EQ(host.ledger().stacks, stacks);
}

// Graphics without zones (as the landed fixture gives them) and zones without graphics.
TEST_F(ProjectedZones, GraphicsAndZonesEachAlone) {
  const Id g = element();
  ASSERT_TRUE(fx::setProjectedZones(m, tolerance, {g}));
  ASSERT_EQ(ask(tolerance), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(takeStack(host, graphics), std::vector<Id>{g});

  fx::addProjectedZones(m, tolerance, oneZone());
  ASSERT_EQ(ask(tolerance), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(graphics, 0);
  EXPECT_EQ(count, 0);
}

TEST_F(ProjectedZones, Refusals) {
  std::array<std::int32_t, 2> room{};
  EXPECT_EQ(t3grptz(mh, tolerance, found, nullptr, room.data(), n, graphics, count, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(t3grptz(mh, tolerance, found, room.data(), nullptr, n, graphics, count, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(ask(erasedElement()), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(found + n + graphics + count, 0);
  EXPECT_EQ(ask(0), 1);
  EXPECT_EQ(err, code::kNoElement);
}

// --- giset1 from a set -------------------------------------------------------------------------

// A set holding two points and a line, in the order they joined, and a point in no set.
struct WalkFromASet : ZonesAndLabels {
  Id set = fx::addSet(m);
  Id loose = element();
  Id p1 = element(model::type::kPoint, set);
  Id line = element(model::type::kLine, set);
  Id p2 = element(model::type::kPoint, set);

  std::vector<Id> walk(Id from, std::int32_t type, std::int32_t subtype = 0) {
    std::vector<Id> out;
    std::int32_t current = from, end = 0;
    for (int guard = 0; guard < 100; ++guard) {
      std::int32_t next = -1;
      EXPECT_EQ(giset1(mh, 1, type, subtype, current, next, end, err), 0) << "code " << err;
      if (end != 0) {
        EXPECT_EQ(next, 0);
        break;
      }
      out.push_back(next);
      current = next;
    }
    return out;
  }
};

TEST_F(WalkFromASet, FromTheSetItsMembersOfTheTypeFromTheFirst) {
  EXPECT_EQ(walk(set, model::type::kPoint), (std::vector<Id>{p1, p2}));
  EXPECT_EQ(walk(set, model::type::kLine), std::vector<Id>{line});
  EXPECT_EQ(walk(set, model::type::kPoint, 5), std::vector<Id>{}) << "subtype 5";
  EXPECT_EQ(walk(p1, model::type::kPoint), std::vector<Id>{p2}) << "a member goes on after it";
  EXPECT_EQ(walk(fx::addSet(m), model::type::kPoint), std::vector<Id>{}) << "an empty set";
  EXPECT_EQ(walk(loose, model::type::kPoint), std::vector<Id>{}) << "after the last loose point";
}

// A walk of the sets themselves goes on after the set given, as after any element of the walked
// type: the sets in no set after it, not the sets among its members.
TEST_F(WalkFromASet, AWalkOfSetsFromASetGivesTheNextSet) {
  const Id inner = fx::addSet(m);
  m.addToSet(set, inner);
  const Id later = fx::addSet(m);
  EXPECT_EQ(walk(set, model::type::kSet), std::vector<Id>{later});
}

// --- ynvrvv, ynlgoo, ynmrmm --------------------------------------------------------------------

TEST(ZoneVectors, AngleBetweenTwoVectors) {
  struct Case {
    std::string name;
    std::int32_t n;
    std::array<double, 3> u, v;
    double angle;
  };
  const Case cases[] = {
      {"perpendicular", 3, {1, 0, 0}, {0, 2, 0}, kPi / 2},
      {"the same way", 3, {0, 0, 3}, {0, 0, 1}, 0.0},
      {"opposite", 3, {1, 1, 0}, {-2, -2, 0}, kPi},
      {"2D, three quarters of pi", 2, {1, 1, 99}, {-1, 0, 99}, 3 * kPi / 4},
      {"3D, a third of pi", 3, {1, 0, 0}, {0.5, std::sqrt(3.0) / 2, 0}, kPi / 3},
  };
  for (const Case& c : cases) {
    std::int32_t err = 0;
    double angle = -1.0;
    ASSERT_EQ(ynvrvv(c.n, c.u.data(), c.v.data(), angle, err), 0) << c.name;
    EXPECT_NEAR(angle, c.angle, 1e-12) << c.name;
    EXPECT_GE(angle, 0.0) << c.name;
    EXPECT_LE(angle, kPi) << c.name;
  }
}

TEST(ZoneVectors, AngleRefusals) {
  struct Case {
    std::string name;
    std::int32_t n;
    std::array<double, 3> u, v;
    std::int32_t code;
  };
  const Case cases[] = {
      {"zero u", 3, {0, 0, 0}, {1, 0, 0}, code::kZeroVector},
      {"zero v", 2, {1, 0, 0}, {0, 0, 5}, code::kZeroVector},
      {"n 1", 1, {1, 0, 0}, {1, 0, 0}, code::kBadArgument},
      {"n 4", 4, {1, 0, 0}, {1, 0, 0}, code::kBadArgument},
      {"not finite", 3, {kNaN, 0, 0}, {1, 0, 0}, code::kBadArgument},
  };
  for (const Case& c : cases) {
    std::int32_t err = 0;
    double angle = -1.0;
    EXPECT_EQ(ynvrvv(c.n, c.u.data(), c.v.data(), angle, err), 1) << c.name;
    EXPECT_EQ(err, c.code) << c.name;
    EXPECT_EQ(angle, 0.0) << c.name;
  }
  const std::array<double, 3> x{1, 0, 0};
  using Vectors = std::tuple<const char*, const double*, const double*>;
  for (const auto& [name, u, v] :
       {Vectors{"no u", nullptr, x.data()}, Vectors{"no v", x.data(), nullptr}}) {
    std::int32_t err = 0;
    double angle = -1.0;
    EXPECT_EQ(ynvrvv(3, u, v, angle, err), 1) << name;
    EXPECT_EQ(err, code::kBadArgument) << name;
    EXPECT_EQ(angle, 0.0) << name;
  }
}

TEST(ZoneVectors, CentreOfFourCorners) {
  const std::array<double, 8> box{10, 10, 10, 18, 40, 18, 40, 10};
  std::array<double, 3> c{-1, -1, -1};
  std::int32_t work = 9, err = 0;
  ASSERT_EQ(ynlgoo(2, 4, 1, work, box.data(), c.data(), err), 0);
  EXPECT_EQ(c[0], 25.0);
  EXPECT_EQ(c[1], 14.0);
  EXPECT_EQ(c[2], -1.0) << "nothing past n";
  EXPECT_EQ(work, 0);

  // Only the four corners of a 2D box: any other n or count would read past the caller's box.
  struct Case {
    std::string name;
    std::int32_t n, count, mode;
    const double* points;
    double* centre;
  };
  for (const Case& k :
       {Case{"mode 0", 2, 4, 0, box.data(), c.data()}, Case{"n 0", 0, 4, 1, box.data(), c.data()},
        Case{"n 1", 1, 4, 1, box.data(), c.data()}, Case{"n 3", 3, 4, 1, box.data(), c.data()},
        Case{"n 4", 4, 4, 1, box.data(), c.data()}, Case{"count 0", 2, 0, 1, box.data(), c.data()},
        Case{"count 3", 2, 3, 1, box.data(), c.data()},
        Case{"count 5", 2, 5, 1, box.data(), c.data()},
        Case{"no points", 2, 4, 1, nullptr, c.data()},
        Case{"no centre", 2, 4, 1, box.data(), nullptr}}) {
    c = {-1, -1, -1};
    EXPECT_EQ(ynlgoo(k.n, k.count, k.mode, work, k.points, k.centre, err), 1) << k.name;
    EXPECT_EQ(err, code::kBadArgument) << k.name;
    EXPECT_EQ(c, (std::array<double, 3>{-1, -1, -1})) << k.name << ": nothing written";
  }
}

TEST(ZoneVectors, TransposeInTheProductsLayout) {
  const std::array<double, 9> m{1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::array<double, 9> t{};
  std::int32_t err = 0;
  ASSERT_EQ(ynmrmm(3, 3, m.data(), t.data(), err), 0);
  EXPECT_EQ(t, (std::array<double, 9>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
  // M' v is the transpose's product: column j of M dotted with v.
  const std::array<double, 3> v{1, -1, 2};
  std::array<double, 3> r{};
  ASSERT_EQ(ynmpmv(3, 3, t.data(), v.data(), r.data(), err), 0);
  EXPECT_EQ(r, (std::array<double, 3>{1 - 4 + 14, 2 - 5 + 16, 3 - 6 + 18}));

  // A 2 x 3 matrix gives a 3 x 2 one; in place too.
  std::array<double, 9> wide{1, 2, 3, 4, 5, 6, -1, -1, -1};
  ASSERT_EQ(ynmrmm(2, 3, wide.data(), wide.data(), err), 0);
  EXPECT_EQ(wide, (std::array<double, 9>{1, 4, 2, 5, 3, 6, -1, -1, -1}));

  EXPECT_EQ(ynmrmm(0, 3, m.data(), t.data(), err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(ynmrmm(3, 4, m.data(), t.data(), err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(ynmrmm(3, 3, nullptr, t.data(), err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(ynmrmm(3, 3, m.data(), nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

// --- girprox, gircsa, gt3qpl, gt3qth1 ----------------------------------------------------------

TEST_F(ZonesAndLabels, ProximityAnswers) {
  const Id e = element(), answer = element();
  std::int32_t got = -1;
  ASSERT_EQ(girprox(mh, e, got, err), 0);
  EXPECT_EQ(got, 0) << "none unless set";
  ASSERT_TRUE(fx::setProximity(m, e, answer));
  ASSERT_EQ(girprox(mh, e, got, err), 0);
  EXPECT_EQ(got, answer);
  m.erase(answer);
  ASSERT_EQ(girprox(mh, e, got, err), 0);
  EXPECT_EQ(got, 0) << "an erased answer is none";
  EXPECT_EQ(girprox(mh, erasedElement(), got, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_FALSE(fx::setProximity(m, erasedElement(), e));
}

TEST_F(ZonesAndLabels, LocalAxisElementAndItsMatrix) {
  std::int32_t axes = -1;
  EXPECT_EQ(gircsa(mh, axes, err), 1);
  EXPECT_EQ(err, code::kNoLocalAxisElement);
  EXPECT_EQ(axes, 0);

  const std::array<double, 9> matrix{0, -1, 0, 1, 0, 0, 0, 0, 1};
  const Id made = fx::addLocalAxisElement(m, matrix);
  ASSERT_EQ(gircsa(mh, axes, err), 0);
  EXPECT_EQ(axes, made);
  std::array<double, 15> data{};
  std::int32_t count = 0;
  ASSERT_EQ(girmat(mh, axes, count, data.data(), err), 0);
  ASSERT_EQ(count, 9);
  EXPECT_TRUE(std::equal(matrix.begin(), matrix.end(), data.begin()));

  m.erase(made);
  EXPECT_EQ(gircsa(mh, axes, err), 1);
  EXPECT_EQ(err, code::kNoLocalAxisElement);
  EXPECT_EQ(gircsa(kNoModel, axes, err), 1);
  EXPECT_EQ(err, code::kBadModel);
}

TEST_F(ZonesAndLabels, PlaneElementOfAnAnnotation) {
  const Id plane = fx::addPlaneElement(m, fx::kTopView), other = element();
  const Id main = element(model::type::kAnnotation);
  const Id dimension = element(model::type::kOtherAnnotation);
  const Id bare = element(model::type::kAnnotation);
  m.link(main, gdt::rel::kLinkNameLabel, other);
  m.link(main, gdt::rel::kLinkPlain, plane);
  m.link(main, gdt::rel::kLinkPlain, other);
  m.link(dimension, gdt::rel::kLinkPlain, other);
  const auto planeOf = [&](Id a) {
    std::int32_t got = -1;
    EXPECT_EQ(gt3qpl(mh, a, got, err), 0) << "code " << err;
    return got;
  };
  EXPECT_EQ(planeOf(main), plane) << "the first class-0 target";
  EXPECT_EQ(planeOf(dimension), other) << "a type-98 annotation";
  EXPECT_EQ(planeOf(bare), 0);
  m.erase(plane);
  EXPECT_EQ(planeOf(main), 0) << "its first target erased";

  std::int32_t got = -1;
  EXPECT_EQ(gt3qpl(mh, other, got, err), 1) << "not an annotation";
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(gt3qpl(mh, 0, got, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(got, 0);
}

TEST_F(ZonesAndLabels, ThreadedFeatures) {
  const Id feature = element(model::type::kLine);
  const auto threaded = [&] {
    std::int32_t got = -1;
    EXPECT_EQ(gt3qth1(mh, feature, got, err), 0);
    return got;
  };
  EXPECT_EQ(threaded(), 0);
  ASSERT_TRUE(fx::setThreaded(m, feature));
  EXPECT_EQ(threaded(), 1);
  ASSERT_TRUE(fx::setThreaded(m, feature, false));
  EXPECT_EQ(threaded(), 0);
  std::int32_t got = -1;
  EXPECT_EQ(gt3qth1(mh, erasedElement(), got, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(got, 0);
}

// --- the snapshot ------------------------------------------------------------------------------

// Each fixture of this file changes the snapshot, and names what it changed.
TEST_F(ZonesAndLabels, TheSnapshotTakesWhatTheFixturesGive) {
  const Id e = element(), other = element(), axes = element(model::type::kPlane);
  struct Case {
    std::string name;
    std::function<void()> change;
    std::string field;
  };
  const Case cases[] = {
      {"projected zones", [&] { fx::setProjectedZones(m, e, {other}); }, "zone graphics"},
      {"proximity", [&] { fx::setProximity(m, e, other); }, "proximity"},
      {"threaded", [&] { fx::setThreaded(m, e); }, "threaded"},
      {"local axis element", [&] { m.zoneData().localAxisElement = axes; }, "local axis element"},
  };
  for (const Case& c : cases) {
    const fx::ModelSnapshot before = fx::snapshot(m);
    c.change();
    const fx::ModelSnapshot after = fx::snapshot(m);
    EXPECT_FALSE(before == after) << c.name;
    EXPECT_NE(fx::firstDifference(before, after).find(c.field), std::string::npos)
        << c.name << ": " << fx::firstDifference(before, after);
  }
  // The zone's elements made before the snapshot: only the zones themselves differ.
  const Id plane = element(model::type::kPlane), line = element(model::type::kLine);
  const fx::ModelSnapshot before = fx::snapshot(m);
  m.zoneData().projected[other].zones = {{plane, line}};
  const fx::ModelSnapshot after = fx::snapshot(m);
  EXPECT_FALSE(before == after) << "zones of elements that stand already";
  EXPECT_NE(fx::firstDifference(before, after).find("projected zones"), std::string::npos)
      << fx::firstDifference(before, after);
}

}  // namespace
}  // namespace minihost::svc
