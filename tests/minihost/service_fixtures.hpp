// What the tests of the host's services share: a host with its model and error word, a box with
// a hole in it, work stacks made and read back, the enumerated kinds registered.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gdt/calling.hpp"
#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "tests/support/fixture.hpp"

namespace minihost::svc {

// Whether two points or vectors agree within eps in every coordinate.
inline bool near(geometry::Vec3 a, geometry::Vec3 b, double eps = 1e-9) {
  return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}

// The routine the resolver hands the module for service I: through the wrapper, which logs.
template <gdt::imp::Id I>
auto* viaHost() {
  using Sig = typename gdt::imp::Service<I>::Sig;
  return reinterpret_cast<Sig*>(serviceFor(gdt::imp::Service<I>::name));
}

// The handle of the host's model, and one the host does not know.
inline constexpr std::int32_t kModel = Host::kModel;
inline constexpr std::int32_t kNoModel = 99;

// The items of a 4-byte stack of `host`, which stays; empty for handle 0.
inline std::vector<model::Id> stackItems(Host& host, std::int32_t handle) {
  std::vector<model::Id> ids;
  if (handle == 0) return ids;
  const WorkStack* s = host.stack(handle);
  EXPECT_NE(s, nullptr) << "stack " << handle;
  if (!s) return ids;
  EXPECT_EQ(s->itemSize, 4);
  for (std::int32_t i = 1; i <= s->count(); ++i) {
    model::Id id = 0;
    std::memcpy(&id, s->item(i), 4);
    ids.push_back(id);
  }
  return ids;
}

// The items of a 4-byte stack of `host` that must exist (handle 0 fails), then the stack freed.
inline std::vector<model::Id> takeStack(Host& host, std::int32_t handle) {
  EXPECT_NE(host.stack(handle), nullptr) << "stack " << handle;
  std::vector<model::Id> ids = stackItems(host, handle);
  host.freeStack(handle);
  return ids;
}

// The items of a 4-byte stack read through gusinf and gusrea, then the stack ended with gusend.
inline std::vector<model::Id> takeStackThroughServices(std::int32_t handle) {
  std::vector<model::Id> ids;
  std::int32_t err = 0, word = 0, count = 0;
  EXPECT_EQ(gusinf(handle, word, count, err), 0);
  EXPECT_EQ(word, 4);
  for (std::int32_t i = 1; i <= count; ++i) {
    model::Id id = 0;
    EXPECT_EQ(gusrea(handle, i, &id, err), 0);
    ids.push_back(id);
  }
  EXPECT_EQ(gusend(handle, err), 0);
  return ids;
}

// A host with its model, the model's handle and an error word for the calls.
struct HostFixture {
  Host host;
  model::Model& m = host.model();
  const std::int32_t mh = Host::kModel;
  std::int32_t err = 0;

  // A new element of `type` (a point unless given), subtype 0, in `set` (none unless given).
  model::Id element(std::int32_t type = model::type::kPoint, model::Id set = 0) {
    return m.create(type, 0, set);
  }

  // The number of a point that was made and erased.
  model::Id erasedElement() {
    const model::Id e = m.create(model::type::kPoint, 1);
    EXPECT_TRUE(m.erase(e));
    return e;
  }

  // The members of `set` of `kind` (0 for every kind), walked through gmasel to its end flag.
  std::vector<model::Id> setMembers(model::Id set, std::int32_t kind) {
    std::vector<model::Id> out;
    model::Id e = 0;
    for (std::int32_t end = 0;;) {
      EXPECT_EQ(gmasel(kModel, set, kind, e, 1, e, end, err), 0);
      if (end != 0) return out;
      out.push_back(e);
    }
  }

  // A new 4-byte stack of the host holding `ids` in order.
  std::int32_t stackOf(const std::vector<model::Id>& ids) { return gdt::test::stackOf(host, ids); }

  // A TolerancingElement of AssociationKind `subtype` (SING unless given) over `pointed`.
  model::Id association(std::int32_t subtype, const std::vector<model::Id>& pointed) {
    const model::Id a = m.create(model::type::kTolerancing, subtype);
    EXPECT_TRUE(m.setPointedSet(a, pointed));
    return a;
  }
  model::Id association(const std::vector<model::Id>& pointed) {
    return association(gdt::kind::kSing, pointed);
  }
};

// A host with a 100 x 60 x 40 box with a hole of radius 10 in it: its top plane (normal +z) and
// its cylinder.
struct HoledBoxFixture : HostFixture {
  geometry::Kernel& kernel = host.geometry();
  geometry::SolidElements solid;
  model::Id top = 0, cylinder = 0;

  HoledBoxFixture() {
    const auto made = kernel.makeBoxWithHole({0, 0, 0}, 100, 60, 40, {50, 30, 0}, 10);
    solid = kernel.addToModel(m, 0, made.value).value;
    for (model::Id f : solid.faces) {
      const auto feature = kernel.feature(f).value;
      if (feature.kind == geometry::SurfaceKind::Cylinder) cylinder = f;
      if (feature.kind == geometry::SurfaceKind::Plane && feature.direction.z > 0.5) top = f;
    }
  }

  // The items of a 4-byte stack, then the stack released; empty for handle 0.
  std::vector<model::Id> take(std::int32_t handle) {
    std::vector<model::Id> ids = stackItems(host, handle);
    if (handle == 0) return ids;
    std::int32_t e = 0;
    EXPECT_EQ(gusend(handle, e), 0);
    return ids;
  }
};

// Registers the enumerated kinds SING, TTRS, TTR1, TTR2, TTR3, PATT, PROF and the marker (MP)
// in the host's model.
inline void registerKinds(std::int32_t& err) {
  const std::int32_t values[] = {1, 20, 21, 22, 23, 3, 4, access::kKindMarker};
  const char names[] = "SINGTTRSTTR1TTR2TTR3PATTPROFMP  ";
  ASSERT_EQ(gmaeid(Host::kModel, 8, values, gdt::TextIn(names, 4), err), 0);
}

}  // namespace minihost::svc
