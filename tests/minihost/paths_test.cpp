// The host's path services on the path fixtures: the components of a face of a solid, the related
// elements of a path, the elements made from it and their limits, the element a path designates,
// the erasure of a carried base surface, and the kernel's face copies they stand on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/imports.hpp"
#include "minihost/codes.hpp"
#include "minihost/geometry/kernel.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/path_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;
using Ids = std::vector<Id>;
namespace fx = testing;

constexpr std::int32_t kSkin = model::type::kSkin;
constexpr std::int32_t kFaceCopy = model::type::kFace;
constexpr std::int32_t kSolid = model::type::kTopology;

class Paths : public ::testing::Test, public HostFixture {
 protected:
  geometry::Kernel& kernel = host.geometry();

  // The items of a 4-byte stack, then the stack freed; empty for handle 0.
  Ids take(std::int32_t handle) { return handle == 0 ? Ids{} : takeStack(host, handle); }

  Ids components(Id e, std::int32_t kind) {
    std::int32_t stack = -1;
    EXPECT_EQ(gircpr(mh, e, kind, stack, err), 0) << "gircpr " << e << ", code " << err;
    return take(stack);
  }

  Ids related(Id e) {
    std::int32_t stack = -1;
    EXPECT_EQ(girkrs(mh, e, stack, err), 0) << "girkrs " << e << ", code " << err;
    return take(stack);
  }

  // What gcwvsf makes, which must succeed.
  Id make(Id path, Id from) {
    Id made = -1;
    EXPECT_EQ(gcwvsf(mh, path, from, made, err), 0) << "gcwvsf " << from << ", code " << err;
    return made;
  }

  // Every limit gislim gives of `e`, walked from 0 to the end flag.
  Ids limits(Id e) {
    Ids out;
    std::int32_t previous = 0, end = 0;
    for (int guard = 0; guard < 100; ++guard) {
      std::int32_t next = -1;
      EXPECT_EQ(gislim(mh, e, previous, next, end, err), 0) << "gislim " << e << ", code " << err;
      if (end != 0) {
        EXPECT_EQ(next, 0);
        break;
      }
      out.push_back(next);
      previous = next;
    }
    return out;
  }

  // The faces a made element stands for: a skin's (gsfisk), a made solid's limits.
  Ids madeFaces(Id made) {
    if (m.find(made)->type != kSkin) return limits(made);
    std::int32_t faces = 0, senses = 0, third = 0;
    EXPECT_EQ(gsfisk(mh, made, faces, senses, third, err), 0);
    take(senses);
    take(third);
    return take(faces);
  }

  Id baseOf(Id face) {
    Id base = -1;
    std::int32_t word = -1;
    EXPECT_EQ(girbas(mh, face, base, word, err), 0) << "girbas " << face;
    return base;
  }

  std::int32_t designatedBy(Id face, Ids& out) {
    std::int32_t stack = -1;
    const int status = itmxpth(face, face, stack, err);
    out = take(stack);
    return status;
  }
};

TEST_F(Paths, EveryServiceIsProvided) {
  for (const char* name : {"girkrs", "gcwvsf", "gislim", "itmxpth"})
    EXPECT_TRUE(provides(name)) << name;
}

// A face of a solid: kind 1 its solid, kind 2 itself, kind 3 only what a fixture set; items of the
// kind asked that a fixture set come first. A solid keeps its faces under kind 2.
TEST_F(Paths, GircprGivesTheComponentsOfAFaceOfASolid) {
  const fx::LevelTwoPart level2 = fx::addLevelTwoPart(host, fx::Related::Face);
  const fx::HolePart& part = level2.part;
  const Id face = part.sideFace, set = part.holeFace;
  const Id component = m.create(kFaceCopy, 0), edge = m.create(model::type::kLine, 0);
  ASSERT_TRUE(m.setTopologyItems(set, {{component, 3}, {edge, 1}}));
  const Id orphan = m.create(model::type::kSolidFace, 0);  // no solid behind it
  struct Case {
    const char* what;
    Id element;
    std::int32_t kind;
    Ids expected;
  };
  const Case cases[] = {
      {"kind 1: its solid", face, 1, {part.solid}},
      {"kind 2: its carrier, itself", face, 2, {face}},
      {"kind 3: none unless set", face, 3, {}},
      {"kind 0: no vertex of a face", face, 0, {}},
      {"kind 3 as set", set, 3, {component}},
      {"kind 1 as set, before its solid", set, 1, {edge}},
      {"kind 2 not set: itself", set, 2, {set}},
      {"a face without a solid has no kind 1", orphan, 1, {}},
      {"a face without a solid is its carrier", orphan, 2, {orphan}},
      {"a solid's faces under kind 2", part.solid, 2, kernel.facesOf(part.solid).value},
      {"a solid has no kind 1", part.solid, 1, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(components(c.element, c.kind), c.expected) << c.what;

  // The level a route reads of the solid is its subtype; the kernel's solids are of level 1.
  std::int32_t type = 0, subtype = 0, temporary = 0;
  ASSERT_EQ(girtps(mh, components(face, 1).front(), type, subtype, temporary, err), 0);
  EXPECT_EQ(subtype, fx::kLevelTwo);
  const fx::BoxPart box = fx::addBoxPart(host);
  ASSERT_EQ(girtps(mh, components(box.top, 1).front(), type, subtype, temporary, err), 0);
  EXPECT_EQ(subtype, geometry::kSolidSubtype);

  m.erase(part.solid);
  EXPECT_TRUE(components(face, 1).empty()) << "its solid erased";
  EXPECT_EQ(host.ledger().stacks, 0);
}

TEST_F(Paths, GirkrsGivesTheRelatedElementsAFixtureSet) {
  const fx::LevelTwoPart skin = fx::addLevelTwoPart(host, fx::Related::Skin);
  const fx::LevelTwoPart none = fx::addLevelTwoPart(host, fx::Related::None);
  EXPECT_EQ(related(skin.part.solid), Ids{skin.skin});
  EXPECT_EQ(related(none.part.solid), Ids{});
  EXPECT_EQ(related(skin.designated), Ids{}) << "nothing set on a face";

  const Id gone = element();
  ASSERT_TRUE(m.setRelatedElements(none.part.solid, {skin.skin, gone, none.part.holeFace}));
  m.erase(gone);
  EXPECT_EQ(related(none.part.solid), (Ids{skin.skin, none.part.holeFace})) << "erased left out";
  EXPECT_EQ(host.ledger().stacks, 0);
}

// What gcwvsf makes of each kind of related element, under the temporary flag: its face copies
// (type 6) bound to their originals' faces, carrying their base surfaces; the originals stay.
TEST_F(Paths, GcwvsfMakesCopiesOfTheRelatedFaces) {
  struct Case {
    const char* what;
    fx::Related related;
    std::int32_t type, subtype;
  };
  const Case cases[] = {
      {"a face: a skin of one copy", fx::Related::Face, kSkin, 0},
      {"a skin: a skin of copies of its faces", fx::Related::Skin, kSkin, 0},
      {"a solid: a solid of copies of its faces", fx::Related::Solid, kSolid,
       geometry::kSolidSubtype},
  };
  for (const Case& c : cases) {
    const fx::LevelTwoPart p = fx::addLevelTwoPart(host, c.related);
    const std::int32_t temporaries = m.temporaryCount();
    ASSERT_EQ(gictem(err), 0);
    const Id made = make(p.part.solid, p.related.front());
    const model::Element* e = m.find(made);
    ASSERT_NE(e, nullptr) << c.what;
    EXPECT_EQ(e->type, c.type) << c.what;
    EXPECT_EQ(e->subtype, c.subtype) << c.what;
    EXPECT_TRUE(e->temporary()) << c.what;
    const Ids faces = madeFaces(made);
    ASSERT_EQ(faces.size(), p.originals.size()) << c.what;
    for (std::size_t i = 0; i < faces.size(); ++i) {
      const Id copy = faces[i], original = p.originals[i];
      const model::Element* f = m.find(copy);
      EXPECT_EQ(f->type, kFaceCopy) << c.what;
      EXPECT_TRUE(f->temporary()) << c.what;
      EXPECT_NE(copy, original) << c.what;
      EXPECT_NE(p.bases[i], 0) << c.what;
      EXPECT_EQ(baseOf(copy), p.bases[i]) << c.what << ": the original's base surface";
      EXPECT_EQ(baseOf(original), p.bases[i]) << c.what;
      EXPECT_EQ(kernel.surfaceKind(copy).value, kernel.surfaceKind(original).value) << c.what;
      EXPECT_EQ(kernel.distance(copy, original).value, 0.0) << c.what;
      EXPECT_EQ(limits(copy), Ids{}) << c.what << ": a copy has no limits";
    }
    EXPECT_EQ(m.temporaryCount(), temporaries + 1 + static_cast<std::int32_t>(faces.size()))
        << c.what << ": all it made, nothing else";
    for (const Id original : p.originals) EXPECT_NE(m.find(original), nullptr) << c.what;
    EXPECT_EQ(host.ledger().stacks, 0) << c.what;
  }
}

// One flag for all a call makes, taken when the call is made, whatever it makes or refuses; what
// it makes joins the current set.
TEST_F(Paths, GcwvsfTakesTheTemporaryFlagOncePerCall) {
  const fx::LevelTwoPart p = fx::addLevelTwoPart(host, fx::Related::Skin);
  ASSERT_EQ(gictem(err), 0);
  Id made = -1;
  EXPECT_EQ(gcwvsf(mh, p.part.solid, element(), made, err), 1) << "refused";
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_FALSE(host.temporaryNext) << "the refused call took the flag";
  const Id permanent = make(p.part.solid, p.skin);
  EXPECT_FALSE(m.find(permanent)->temporary());
  for (const Id f : madeFaces(permanent)) EXPECT_FALSE(m.find(f)->temporary());

  const Id set = fx::addSet(m);
  ASSERT_TRUE(fx::setCurrentSet(m, set));
  ASSERT_EQ(gictmm(1, err), 0);
  const Id temporary = make(p.part.solid, p.skin);
  ASSERT_EQ(gictmm(0, err), 0);
  Ids all = madeFaces(temporary);
  all.push_back(temporary);
  for (const Id e : all) {
    EXPECT_TRUE(m.find(e)->temporary()) << e;
    EXPECT_EQ(m.find(e)->sibling().owningSet, set) << e;
  }
}

// The limits one by one: a skin's faces and a made solid's copies in order, each once, erased ones
// passed over; a face of a solid its kernel edges; a copy and other elements none.
TEST_F(Paths, GislimWalksTheLimits) {
  const fx::SkinPart skin = fx::addSkinPart(host);
  const fx::LevelTwoPart solid = fx::addLevelTwoPart(host, fx::Related::Solid);
  const Id madeSolid = make(solid.part.solid, solid.other.solid);
  const Ids copies = m.limits(madeSolid);
  const Id copy = copies.front();
  const Id twice = fx::addSkin(m, {skin.top, skin.part.holeFace, skin.top, skin.part.sideFace});
  const Id gone = fx::addFaceCopy(m, skin.part.holeFace);
  const Id withErased = fx::addSkin(m, {skin.top, gone, skin.part.sideFace});
  m.erase(gone);
  struct Case {
    const char* what;
    Id element;
    Ids expected;
  };
  const Case cases[] = {
      {"a skin's faces", skin.skin, skin.faces},
      {"a face given twice, once", twice, skin.faces},
      {"an erased face passed over", withErased, {skin.top, skin.part.sideFace}},
      {"a made solid's copies", madeSolid, copies},
      {"a face of a solid: its edges", skin.part.holeFace,
       kernel.edgesOf(skin.part.holeFace).value},
      {"a copy: none", copy, {}},
      {"a solid of the kernel: none", skin.part.solid, {}},
      {"a point: none", element(), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(limits(c.element), c.expected) << c.what;
  EXPECT_EQ(copies.size(), solid.other.faces.size());
  EXPECT_EQ(kernel.edgesOf(skin.part.holeFace).value.size(), 3u) << "two circles and a seam";

  // A walk goes on from a limit erased since; a previous that is no limit is refused.
  m.erase(copies[1]);
  std::int32_t next = -1, end = -1;
  ASSERT_EQ(gislim(mh, madeSolid, copies[1], next, end, err), 0);
  EXPECT_EQ(next, copies[2]);
  for (const Id e : {skin.skin, madeSolid, skin.part.holeFace, copy}) {
    next = end = -1;
    EXPECT_EQ(gislim(mh, e, skin.part.solid, next, end, err), 1) << e;
    EXPECT_EQ(err, code::kNotALimit) << e;
    EXPECT_EQ(next, 0);
    EXPECT_EQ(end, 1);
  }
}

// The path route: a face's path designates a face copy, or the face itself, or nothing.
TEST_F(Paths, ItmxpthGivesTheElementAPathDesignates) {
  const fx::PathRoutePart route = fx::addPathRoutePart(host);
  Ids out;
  ASSERT_EQ(designatedBy(route.face, out), 0);
  EXPECT_EQ(out, Ids{route.designated});
  ASSERT_EQ(designatedBy(route.selfDesignating, out), 0);
  EXPECT_EQ(out, Ids{route.selfDesignating});
  ASSERT_EQ(designatedBy(route.part.holeFace, out), 0);
  EXPECT_EQ(out, Ids{}) << "none set: stack 0";

  // The designated face: a permanent copy of the hole face, on its shape and its base surface.
  const model::Element* target = m.find(route.designated);
  EXPECT_EQ(target->type, kFaceCopy);
  EXPECT_FALSE(target->temporary());
  EXPECT_EQ(baseOf(route.designated), route.base);
  EXPECT_EQ(baseOf(route.part.holeFace), route.base);
  EXPECT_EQ(kernel.cylinder(route.designated).value.radius, 10.0);
  for (const Id f : {route.face, route.selfDesignating}) {
    std::int32_t decoded = 0, kind = 0, word = 0;
    ASSERT_EQ(lecpts(f, decoded, kind, word, err), 0);
    EXPECT_EQ(kind, fx::kPathRoute);
  }

  m.erase(route.designated);
  ASSERT_EQ(designatedBy(route.face, out), 0);
  EXPECT_EQ(out, Ids{}) << "the designated element erased";
  EXPECT_EQ(host.ledger().stacks, 0);
}

// A base surface stays while a live face carries it (1997), and goes once the last one has gone.
TEST_F(Paths, GierasKeepsACarriedBaseSurface) {
  const fx::HolePart part = fx::addHolePart(host);
  const Id base = fx::addBaseSurface(m, part.holeFace);
  const Id copy = fx::addFaceCopy(m, part.holeFace);
  ASSERT_EQ(baseOf(copy), base);

  EXPECT_EQ(gieras(mh, base, err), 1);
  EXPECT_EQ(err, code::kBaseSurfaceCarried);
  EXPECT_NE(m.find(base), nullptr) << "kept";
  ASSERT_EQ(gieras(mh, copy, err), 0);
  EXPECT_EQ(gieras(mh, base, err), 1) << "the original still carries it";
  EXPECT_EQ(err, code::kBaseSurfaceCarried);
  EXPECT_EQ(baseOf(part.holeFace), base);
  ASSERT_EQ(gieras(mh, part.holeFace, err), 0);
  EXPECT_EQ(gieras(mh, base, err), 0) << "its last carrier gone";
  EXPECT_EQ(m.find(base), nullptr);

  // A face given another base surface no longer carries the one it had.
  const Id first = fx::addBaseSurface(m, part.sideFace);
  const Id second = m.create(model::type::kSurface, 0);
  ASSERT_TRUE(m.setBaseSurface(part.sideFace, second));
  EXPECT_EQ(gieras(mh, first, err), 0);
  EXPECT_EQ(gieras(mh, second, err), 1);
  EXPECT_EQ(err, code::kBaseSurfaceCarried);
  ASSERT_EQ(gieras(mh, part.sideFace, err), 0);
  EXPECT_EQ(gieras(mh, second, err), 0);

  // 417 comes only from a fault a test plans.
  using Erase = gdt::imp::Service<gdt::imp::Id::gieras>::Sig;
  const Id plain = m.create(model::type::kSurface, 0);
  host.faults().failCall("gieras", 1, 417);
  EXPECT_EQ(reinterpret_cast<Erase*>(serviceFor("gieras"))(mh, plain, err), 1);
  EXPECT_EQ(err, 417);
  EXPECT_NE(m.find(plain), nullptr);
}

// Every refusal gives a code, clears the outputs and leaves the model as it was.
TEST_F(Paths, BadArgumentsAreRefused) {
  const fx::LevelTwoPart p = fx::addLevelTwoPart(host, fx::Related::Face);
  const Id solid = p.part.solid, face = p.part.holeFace;
  const Id dead = erasedElement();
  const Id point = element();
  const Id unknownFace = m.create(model::type::kSolidFace, 0);
  const Id unknownSolid = m.create(kSolid, 0);
  const Id skinOfAPoint = m.create(kSkin, 0);
  ASSERT_TRUE(m.setSkinFaces(skinOfAPoint, {{point, 1}}));
  std::int32_t o1 = 0, o2 = 0;
  struct Case {
    const char* what;
    std::int32_t code;
    std::function<int(std::int32_t&)> call;
  };
  const Case cases[] = {
      {"girkrs no model", code::kBadModel, [&](auto& e) { return girkrs(kNoModel, solid, o1, e); }},
      {"girkrs element 0", code::kNoElement, [&](auto& e) { return girkrs(mh, 0, o1, e); }},
      {"girkrs erased", code::kNoElement, [&](auto& e) { return girkrs(mh, dead, o1, e); }},
      {"gcwvsf no model", code::kBadModel,
       [&](auto& e) { return gcwvsf(kNoModel, solid, face, o1, e); }},
      {"gcwvsf path 0", code::kNoElement, [&](auto& e) { return gcwvsf(mh, 0, face, o1, e); }},
      {"gcwvsf path erased", code::kNoElement,
       [&](auto& e) { return gcwvsf(mh, dead, face, o1, e); }},
      {"gcwvsf related 0", code::kNoElement, [&](auto& e) { return gcwvsf(mh, solid, 0, o1, e); }},
      {"gcwvsf related erased", code::kNoElement,
       [&](auto& e) { return gcwvsf(mh, solid, dead, o1, e); }},
      {"gcwvsf related a point", code::kBadArgument,
       [&](auto& e) { return gcwvsf(mh, solid, point, o1, e); }},
      {"gcwvsf a skin of a point", code::kBadArgument,
       [&](auto& e) { return gcwvsf(mh, solid, skinOfAPoint, o1, e); }},
      {"gcwvsf a face of no shape", code::kNoShape,
       [&](auto& e) { return gcwvsf(mh, solid, unknownFace, o1, e); }},
      {"gcwvsf a solid of no shape", code::kNoShape,
       [&](auto& e) { return gcwvsf(mh, solid, unknownSolid, o1, e); }},
      {"gislim no model", code::kBadModel,
       [&](auto& e) { return gislim(kNoModel, face, 0, o1, o2, e); }},
      {"gislim element 0", code::kNoElement, [&](auto& e) { return gislim(mh, 0, 0, o1, o2, e); }},
      {"gislim erased", code::kNoElement, [&](auto& e) { return gislim(mh, dead, 0, o1, o2, e); }},
      {"gislim no limit of a point", code::kNotALimit,
       [&](auto& e) { return gislim(mh, point, face, o1, o2, e); }},
      {"itmxpth decoded 0", code::kNoElement, [&](auto& e) { return itmxpth(0, face, o1, e); }},
      {"itmxpth decoded erased", code::kNoElement,
       [&](auto& e) { return itmxpth(dead, face, o1, e); }},
      {"itmxpth designated erased", code::kNoElement,
       [&](auto& e) { return itmxpth(face, dead, o1, e); }},
      {"itmxpth designated no face of a solid", code::kBadArgument,
       [&](auto& e) { return itmxpth(face, point, o1, e); }},
  };
  const fx::ModelSnapshot before = fx::snapshot(m);
  const testing::Ledger ledger = host.ledger();
  for (const Case& c : cases) {
    o1 = o2 = -1;
    std::int32_t e = 0;
    EXPECT_EQ(c.call(e), 1) << c.what;
    EXPECT_EQ(e, c.code) << c.what;
    EXPECT_EQ(o1, 0) << c.what;
    EXPECT_TRUE(o2 == -1 || o2 == 1) << c.what << ": gislim's end flag set";
    EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "") << c.what;
    EXPECT_EQ(host.ledger(), ledger) << c.what;
  }
}

TEST_F(Paths, InputsAreReadBeforeOutputsThatShareThem) {
  const fx::LevelTwoPart p = fx::addLevelTwoPart(host, fx::Related::Skin);
  const fx::PathRoutePart route = fx::addPathRoutePart(host);
  std::int32_t w = p.part.solid;
  ASSERT_EQ(girkrs(mh, w, w, err), 0);
  EXPECT_EQ(take(w), Ids{p.skin}) << "girkrs";

  w = p.skin;
  ASSERT_EQ(gcwvsf(mh, p.part.solid, w, w, err), 0);
  EXPECT_EQ(m.find(w)->type, kSkin) << "gcwvsf";

  const Ids faces = limits(p.skin);
  std::int32_t end = 0;
  w = faces.front();
  ASSERT_EQ(gislim(mh, p.skin, w, w, end, err), 0);
  EXPECT_EQ(w, faces[1]) << "gislim";

  w = route.face;
  ASSERT_EQ(itmxpth(w, w, w, err), 0);
  EXPECT_EQ(take(w), Ids{route.designated}) << "itmxpth";
}

// The kernel's face copy: a type-6 element on its original's own shape (its edges the face's),
// no part of a solid, so that the original keeps its place in the solid when the copy goes.
TEST_F(Paths, AFaceCopyStandsOnItsOriginalsShape) {
  const fx::HolePart part = fx::addHolePart(host);
  const Id face = part.holeFace;
  const auto copy = kernel.addFaceCopy(m, face, true);
  ASSERT_TRUE(copy.ok());
  const model::Element* e = m.find(copy.value);
  EXPECT_EQ(e->type, kFaceCopy);
  EXPECT_EQ(e->subtype, 0);
  EXPECT_TRUE(e->temporary());
  EXPECT_EQ(e->set(), 0);
  EXPECT_EQ(kernel.surfaceKind(copy.value).value, geometry::SurfaceKind::Cylinder);
  EXPECT_EQ(kernel.cylinder(copy.value).value.radius, 10.0);
  EXPECT_TRUE(kernel.cylinder(copy.value).value.hole);
  EXPECT_EQ(kernel.area(copy.value).value, kernel.area(face).value);
  EXPECT_EQ(kernel.edgesOf(copy.value).value, kernel.edgesOf(face).value);
  EXPECT_EQ(kernel.solidOf(copy.value).status, geometry::Status::NotFound);
  const auto again = kernel.addFaceCopy(m, copy.value, false);
  ASSERT_TRUE(again.ok()) << "a copy of a copy";
  EXPECT_EQ(kernel.distance(again.value, face).value, 0.0);

  const Ids faces = kernel.facesOf(part.solid).value;
  m.erase(copy.value);
  m.erase(again.value);
  EXPECT_EQ(kernel.facesOf(part.solid).value, faces) << "the original's place in its solid";
  EXPECT_EQ(kernel.solidOf(face).value, part.solid);

  struct Refused {
    const char* what;
    Id element;
    geometry::Status status;
  };
  model::Model& other = host.addModel(2);
  const Refused refused[] = {
      {"a base surface", fx::addBaseSurface(m, face), geometry::Status::WrongKind},
      {"an edge", kernel.edgesOf(face).value.front(), geometry::Status::WrongKind},
      {"a solid", part.solid, geometry::Status::WrongKind},
      {"an element the kernel does not know", element(), geometry::Status::NotFound},
  };
  for (const Refused& r : refused)
    EXPECT_EQ(kernel.addFaceCopy(m, r.element, false).status, r.status) << r.what;
  EXPECT_EQ(kernel.addFaceCopy(other, face, false).status, geometry::Status::InvalidArgument);
}

// What the path services write and the fixtures set is model state: the snapshot shows it.
TEST_F(Paths, PathStateIsInTheSnapshot) {
  const fx::HolePart part = fx::addHolePart(host);
  const Id face = part.holeFace;
  struct Case {
    const char* what;
    const char* field;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"topology items", "topology items set",
       [&] {
         m.setTopologyItems(face, {{part.solid, 3}});
       }},
      {"related elements", "host related elements",
       [&] { m.setRelatedElements(part.solid, {face}); }},
      {"limits", "limits set", [&] { m.setLimits(part.solid, {face}); }},
      {"a path designation", "path designation", [&] { m.setPathDesignation(face, face); }},
  };
  for (const Case& c : cases) {
    const fx::ModelSnapshot before = fx::snapshot(m);
    c.change();
    const std::string difference = fx::firstDifference(before, fx::snapshot(m));
    EXPECT_NE(difference.find(c.field), std::string::npos) << c.what << ": " << difference;
  }
}

}  // namespace
}  // namespace minihost::svc
