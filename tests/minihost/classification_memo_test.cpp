// The classification answers the sibling keeps between calls (gt3rc1, gt3rcl, t3grtas): each
// change of what an answer reads is followed by the next call.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

namespace fx = testing;
using model::Id;

// What a call answers: its status, then gt3rc1's words and gt3rcl's, or t3grtas's class word,
// relation word and ordering pair.
struct Answer {
  int status = -1;
  std::vector<std::int32_t> words;
  friend bool operator==(const Answer&, const Answer&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Answer& a) {
    os << "status " << a.status << ":";
    for (std::int32_t w : a.words) os << " " << w;
    return os;
  }
};

constexpr model::Classification kThread{4, 1, 0, 440, 0, 1};  // a threaded hole: helical

// A box with a hole: SING owners over its faces, a TTRS over the hole and the side face, and
// one over the side and the opposite face (a width); a point on the side face, one 0.005 off
// it, a plane element facing as the side face does; TTRS owners over each of those three and
// the side face, and a SING over the side face.
struct KeptAnswers : HostFixture {
  geometry::Kernel& kernel = host.geometry();
  fx::HolePart part = fx::addHolePart(host);
  Id point = kernel.addPoint(m, {100, 30, 20}, false).value;
  Id nearPoint = kernel.addPoint(m, {100.005, 30, 20}, false).value;
  Id plane = planeElement({0, 0, 0}, {1, 0, 0});
  Id single = fx::addOwner(m, gdt::kind::kSing, {part.sideFace}, part.set);
  Id pointPair = fx::addOwner(m, gdt::kind::kTtrs, {point, part.sideFace}, part.set);
  Id nearPair = fx::addOwner(m, gdt::kind::kTtrs, {nearPoint, part.sideFace}, part.set);
  Id planePair = fx::addOwner(m, gdt::kind::kTtrs, {plane, part.sideFace}, part.set);
  model::LinkId other = 0;  // a link a case makes before the first call

  Id planeElement(std::array<double, 3> point, std::array<double, 3> normal) {
    return fx::addPlaneElement(m, fx::planeFrame(point, normal), part.set);
  }

  // The holder's PointedSet link to `target`.
  model::LinkId pointedLink(Id holder, Id target) {
    for (model::LinkId l = m.nextLink(holder, 0); l != 0; l = m.nextLink(holder, l))
      if (m.findLink(l)->cls == model::kPointedSetLink && m.findLink(l)->target == target) return l;
    ADD_FAILURE() << "no PointedSet link from " << holder << " to " << target;
    return 0;
  }

  Answer classification(Id e) {
    std::array<std::int32_t, 6> w{-1, -1, -1, -1, -1, -1};
    std::array<std::int32_t, 5> l{-1, -1, -1, -1, -1};
    Answer a;
    a.status = gt3rc1(mh, e, w[0], w[1], w[2], w[3], w[4], w[5], err);
    EXPECT_EQ(gt3rcl(mh, e, l[0], l[1], l[2], l[3], l[4], err), a.status);
    a.words.assign(w.begin(), w.end());
    a.words.insert(a.words.end(), l.begin(), l.end());
    return a;
  }

  Answer pair(Id a, Id b) {
    std::int32_t classWord = -1, relation = -1;
    std::array<std::int32_t, 2> ordering{-1, -1};
    Answer out;
    out.status = t3grtas(mh, a, b, classWord, relation, ordering.data(), err);
    out.words = {classWord, relation, ordering[0], ordering[1]};
    return out;
  }
};

struct Case {
  const char* what;
  std::function<Answer(KeptAnswers&)> ask;
  std::function<void(KeptAnswers&)> change;
  std::function<void(KeptAnswers&)> before = [](KeptAnswers&) {};
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }
};

// The question a case asks: gt3rc1 and gt3rcl of an element, or t3grtas of two.
std::function<Answer(KeptAnswers&)> classOf(Id KeptAnswers::*e) {
  return [e](KeptAnswers& f) { return f.classification(f.*e); };
}
std::function<Answer(KeptAnswers&)> classOf(Id fx::HolePart::*e) {
  return [e](KeptAnswers& f) { return f.classification(f.part.*e); };
}
std::function<Answer(KeptAnswers&)> pairOf(Id fx::HolePart::*a, Id fx::HolePart::*b) {
  return [a, b](KeptAnswers& f) { return f.pair(f.part.*a, f.part.*b); };
}
std::function<Answer(KeptAnswers&)> pairOf(Id KeptAnswers::*a, Id fx::HolePart::*b) {
  return [a, b](KeptAnswers& f) { return f.pair(f.*a, f.part.*b); };
}

using F = KeptAnswers;
using P = fx::HolePart;

const Case kCases[] = {
    // The element's PointedSet, links and override.
    {"a PointedSet link added", classOf(&F::single),
     [](F& f) { f.m.link(f.single, model::kPointedSetLink, f.part.holeFace); }},
    {"a PointedSet link removed", classOf(&P::width),
     [](F& f) { f.m.removeLink(f.pointedLink(f.part.width, f.part.oppositeOwner)); }},
    {"a PointedSet link retargeted", classOf(&F::single),
     [](F& f) { f.m.retarget(f.pointedLink(f.single, f.part.sideFace), f.part.holeFace); }},
    {"a link taking the PointedSet's class", classOf(&F::single),
     [](F& f) { f.m.setLinkClass(f.other, model::kPointedSetLink); },
     [](F& f) { f.other = f.m.link(f.single, 7, f.part.holeFace); }},
    {"a PointedSet link taking another class", classOf(&F::single),
     [](F& f) { f.m.setLinkClass(f.pointedLink(f.single, f.part.sideFace), 7); }},
    {"the PointedSet set", classOf(&F::single),
     [](F& f) { f.m.setPointedSet(f.single, {f.part.holeFace}); }},
    {"an override set", classOf(&F::single),
     [](F& f) { f.m.setClassification(f.single, kThread); }},
    {"an override cleared", classOf(&F::single), [](F& f) { f.m.clearClassification(f.single); },
     [](F& f) { f.m.setClassification(f.single, kThread); }},
    {"the subtype", classOf(&P::width),
     [](F& f) { f.m.setSubtype(f.part.width, gdt::kind::kTtr1); }},
    {"the element erased", classOf(&F::single), [](F& f) { f.m.erase(f.single); }},
    // Its items, and the items' own.
    {"an item erased", classOf(&P::width), [](F& f) { f.m.erase(f.part.oppositeOwner); }},
    {"an item without links or shape erased", classOf(&F::planePair),
     [](F& f) { f.m.erase(f.plane); }},
    {"a link added to an item's PointedSet", classOf(&P::ttrs),
     [](F& f) { f.m.link(f.part.holeOwner, model::kPointedSetLink, f.part.sideFace); }},
    {"an item's override set", classOf(&P::ttrs),
     [](F& f) { f.m.setClassification(f.part.holeOwner, kThread); }},
    {"an item's subtype", classOf(&P::ttrs),
     [](F& f) { f.m.setSubtype(f.part.holeOwner, gdt::kind::kProf); }},
    {"a point item's geometry", classOf(&F::pointPair),
     [](F& f) {
       f.m.setGeometry(f.point, {100.5, 30, 20});
     }},
    {"a plane item's geometry", classOf(&F::planePair),
     [](F& f) {
       const gdt::ViewAxisFrame turned = fx::planeFrame({0, 0, 0}, {-1, 0, 0});
       f.m.setGeometry(f.plane, {turned.values.begin(), turned.values.end()});
     }},
    // The kernel's shapes and the model tolerance t1.
    {"a face's shape forgotten", classOf(&P::holeOwner),
     [](F& f) { f.kernel.forget(f.part.holeFace); }},
    {"an item's shape forgotten", classOf(&P::ttrs),
     [](F& f) { f.kernel.forget(f.part.holeFace); }},
    {"t1", classOf(&F::nearPair), [](F& f) { f.m.tolerances[0] = 0.01; }},
    // A pair: its sides, their items, t1, and the ordering pair read on every call.
    {"a side's PointedSet set", pairOf(&P::holeOwner, &P::sideOwner),
     [](F& f) { f.m.setPointedSet(f.part.sideOwner, {f.part.holeFace}); }},
    {"a side's PointedSet link removed", pairOf(&P::holeOwner, &P::sideOwner),
     [](F& f) { f.m.removeLink(f.pointedLink(f.part.holeOwner, f.part.holeFace)); }},
    {"a side's override set", pairOf(&P::holeOwner, &P::sideOwner),
     [](F& f) { f.m.setClassification(f.part.holeOwner, kThread); }},
    {"a side's subtype", pairOf(&P::holeOwner, &P::sideOwner),
     [](F& f) { f.m.setSubtype(f.part.sideOwner, gdt::kind::kPatt); }},
    {"a side's geometry", pairOf(&F::point, &P::sideFace),
     [](F& f) {
       f.m.setGeometry(f.point, {100.5, 30, 20});
     }},
    {"a side's shape forgotten", pairOf(&P::holeOwner, &P::sideOwner),
     [](F& f) { f.kernel.forget(f.part.holeFace); }},
    {"a side erased", pairOf(&P::holeOwner, &P::sideOwner),
     [](F& f) { f.m.erase(f.part.sideOwner); }},
    {"t1 for a pair", pairOf(&F::nearPoint, &P::sideFace), [](F& f) { f.m.tolerances[0] = 0.01; }},
    {"an ordering pair set", pairOf(&P::holeOwner, &P::sideOwner),
     [](F& f) {
       f.m.setOrdering(f.part.holeOwner, f.part.sideOwner, {5, 2});
     }},
    {"a datum label on the second side", pairOf(&P::holeOwner, &P::sideOwner),
     [](F& f) { fx::addDatum(f.m, f.part.sideOwner, gdt::kBaseDatum, "B"); }},
};

class KeptAnswer : public ::testing::TestWithParam<Case>, public KeptAnswers {};

// The answer after the change differs from the one kept before it, and is the one derived
// afresh (the memo dropped by a revision that moves on for nothing else).
TEST_P(KeptAnswer, FollowsTheChange) {
  const Case& c = GetParam();
  c.before(*this);
  const Answer before = c.ask(*this);
  ASSERT_EQ(c.ask(*this), before) << "asked again";
  c.change(*this);
  const Answer after = c.ask(*this);
  EXPECT_NE(after, before) << "the change changes the answer";
  m.noteShapeChange();
  EXPECT_EQ(after, c.ask(*this)) << "derived afresh";
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptAnswer, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.what;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

}  // namespace
}  // namespace minihost::svc
