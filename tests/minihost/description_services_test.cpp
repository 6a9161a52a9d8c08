// Calls the services the tolerance description relies on directly: the element a face of a
// solid is picked as (gispic), the set walk under its second name (gt3ss4), the element derived
// from an association's element (t3gwegr) and the thread data of an element (gt3qthd).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/association_fixtures.hpp"
#include "minihost/testing/description_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;
using Ids = std::vector<Id>;
namespace fx = testing;

// The tests below call the services as plain functions, so a name absent from the registry would
// not show there; here each name is looked up through provides.
TEST(DescriptionServicesRegistry, EveryServiceIsLive) {
  for (const char* name : {"gispic", "gt3ss4", "t3gwegr", "gt3qthd"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- gispic --------------------------------------------------------------------------------------

// A part whose top face stands behind a temporary face, and a temporary face that stands for
// nothing.
struct PickedFaces : ::testing::Test, HoledBoxFixture {
  // Members initialise in declaration order, so the set must stay above the two faces that take
  // it. The solid with its top face comes from the base fixture, which is built earlier still.
  Id set = fx::addSet(m);
  Id standing = fx::addTemporaryFace(m, top, set);
  Id alone = fx::addTemporaryFace(m, 0, set);
  Id point = element();
};

TEST_F(PickedFaces, ATemporaryFaceIsPickedAsItsCounterpart) {
  // The id is kept after the erase to tell two refusals apart: a set that is gone gives
  // kNoElement, while a live element that is no set gives kBadArgument.
  const Id erasedSet = fx::addSet(m);
  m.erase(erasedSet);
  struct Case {
    const char* what;
    Id face;
    Id set;
    Id picked;  // 0: refused with `code`
    std::int32_t code;
  };
  const Case cases[] = {
      {"a temporary face with a counterpart", standing, set, top, 0},
      {"the same in no set", standing, 0, top, 0},
      {"a permanent face is itself", top, set, top, 0},
      {"a temporary face without one", alone, set, 0, code::kNoPickedCounterpart},
      {"an element that is no face of a solid", point, set, 0, code::kBadArgument},
      {"a set argument that is no set", standing, point, 0, code::kBadArgument},
      {"an erased set", standing, erasedSet, 0, code::kNoElement},
      {"element 0", 0, set, 0, code::kNoElement},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at -1 so that the 0 expected on a refusal must have been written by the service.
    Id picked = -1;
    // err belongs to the fixture and outlives a row; without the reset a code left by one refusal
    // could be taken for the next row's answer.
    err = 0;
    const int status = gispic(kModel, c.face, c.set, picked, err);
    EXPECT_EQ(picked, c.picked);
    // The expected status follows from the picked id: 0 means refused, hence status 1, and a real
    // id means status 0.
    EXPECT_EQ(status, c.picked == 0 ? 1 : 0);
    EXPECT_EQ(err, c.code);
  }
}

TEST_F(PickedFaces, ACounterpartErasedSinceIsNone) {
  // The temporary face itself stays alive and just loses what it stands for. That is why the code
  // is kNoPickedCounterpart, as for a face that never had one, and not the kNoElement of an erased
  // argument.
  m.erase(top);
  Id picked = -1;
  EXPECT_EQ(gispic(kModel, standing, set, picked, err), 1);
  EXPECT_EQ(err, code::kNoPickedCounterpart);
  EXPECT_EQ(picked, 0);
}

// --- gt3ss4 --------------------------------------------------------------------------------------

// A tolerancing set of SINGs, a TTR1 and a PROF, with a point among them and an owner elsewhere.
struct SetWalks : ::testing::Test, HostFixture {
  // The order of these declarations is the order of creation, and the walk expected at the end of
  // the next test follows it. Moving one of the four owners in the set changes that expectation.
  Id sing1 = fx::addOwner(m, gdt::kind::kSing, {});
  Id ttr1 = fx::addOwner(m, gdt::kind::kTtr1, {});
  Id outside = fx::addOwner(m, gdt::kind::kSing, {});
  Id sing2 = fx::addOwner(m, gdt::kind::kSing, {});
  Id prof = fx::addOwner(m, gdt::kind::kProf, {});
  Id plain = element();
  // The members are listed in another order than they were created in, so a walk that merely
  // followed this list would start with prof and be noticed. The point is a member too, yet the
  // walk leaves it out.
  fx::ToleranceSet set = fx::addToleranceSet(m, 100, {}, {prof, sing1, sing2, ttr1, plain});
  fx::ToleranceSet other = fx::addToleranceSet(m, 100, {}, {outside});

  using Walk = int (*)(const std::int32_t&, const std::int32_t&, const std::int32_t&,
                       const std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&);
  // The whole walk from `cursor` and the code it ended with (0 at its end).
  std::pair<Ids, std::int32_t> walk(Walk w, Id s, std::int32_t kind, Id cursor = 0) {
    Ids out;
    // A walk over this fixture needs five calls at most: cursors 0, sing1, ttr1, sing2 and prof,
    // the last one reporting the end. The bound of 20 stops a walk that circles, which then ends
    // with -2.
    for (int guard = 0; guard < 20; ++guard) {
      std::int32_t found = -1, done = -1, e = 0;
      // A refusal ends the walk with the service's own code and keeps what was found so far, so
      // two walks compare equal only if they also fail alike.
      if (w(kModel, s, kind, cursor, found, done, e) != 0) return {out, e};
      // At the end the found element has to be 0; anything else turns the end code into -1.
      if (done == 1) return {out, found == 0 ? 0 : -1};
      out.push_back(found);
      cursor = found;
    }
    return {out, -2};  // the walk does not end
  }
};

TEST_F(SetWalks, TheSecondNameWalksAsTheFirst) {
  struct Case {
    const char* what;
    Id set;
    std::int32_t kind;
    Id cursor;
  };
  const Case cases[] = {
      {"every tolerancing element", set.set, 0, 0},
      {"from a cursor", set.set, 0, ttr1},
      {"of one kind", set.set, gdt::kind::kSing, 0},
      {"another set", other.set, 0, 0},
      {"set 0", 0, 0, 0},
      {"an element that is no set", sing1, 0, 0},
      {"a kind below 0", set.set, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares the elements and the end code together, so the refused rows need no expected code
    // of their own.
    EXPECT_EQ(walk(gt3ss4, c.set, c.kind, c.cursor), walk(gt3sss, c.set, c.kind, c.cursor));
  }
  // Two walks that were wrong in the same way would pass the loop above; this pins the actual
  // elements and their order.
  EXPECT_EQ(walk(gt3ss4, set.set, 0).first, (Ids{sing1, ttr1, sing2, prof}));
}

// --- t3gwegr -------------------------------------------------------------------------------------

struct DerivedElements : ::testing::Test, HostFixture {
  fx::HoleFeatures hole = fx::addHoleFeatures(host);
  Id segment = fx::addBackwardSegment(host);

  struct Derived {
    int status = -1;
    std::int32_t err = 0;
    Id element = -1;
    std::array<double, 20> record{};
  };
  Derived derive(Id e) {
    Derived d;
    // Filled with a value other than 0, so a slot the service never writes cannot pass for a
    // coordinate that happens to be 0.
    d.record.fill(-7.0);
    d.status = t3gwegr(kModel, e, d.record.data(), d.element, d.err);
    return d;
  }
  // The line record a derived line keeps.
  gdt::LineRecord lineOf(Id e) {
    // The id must be that of a live element, since the result of find is used unchecked. A wrong
    // size is reported but does not stop the test, so the copy is bounded by the shorter of the
    // two.
    gdt::LineRecord r;
    const std::vector<double>& g = m.find(e)->geometry();
    EXPECT_EQ(g.size(), r.values.size());
    std::copy_n(g.begin(), std::min(g.size(), r.values.size()), r.values.begin());
    return r;
  }
};

TEST_F(DerivedElements, EachKindGivesItsElement) {
  const Id sing = association({hole.topCircle});
  // With no geometry of its own, this association has to be answered from its component, the same
  // circle, and so expects the same axis as the one above it.
  const Id bare = fx::addAssociationWithoutGeometry(m, {hole.topCircle});
  const Id cylinder = association({hole.part.holeFace});
  struct Case {
    const char* what;
    Id element;
    std::int32_t type;  // of the derived element, 0 for none
    gdt::Triple point;  // a line's point or a plane's origin
    gdt::Triple along;  // a line's direction (either sense) or a plane's normal
    double start, end;  // a line's range
  };
  const gdt::Triple z{0, 0, 1}, x{1, 0, 0};
  const Case cases[] = {
      {"a circle: its axis", hole.topCircle, model::type::kLine, {50, 30, 40}, z, -10, 10},
      {"an arc: its axis", hole.halfArc, model::type::kLine, {50, 30, 40}, z, -10, 10},
      {"a line: itself again", hole.axis, model::type::kLine, {50, 30, 0}, z, 0, 40},
      {"a straight curve run backwards", segment, model::type::kLine, {0, 0, 0}, x, -20, 0},
      {"a planar face: its plane", hole.top, model::type::kPlane, {}, z, 0, 0},
      {"an association stands for its element", sing, model::type::kLine, {50, 30, 40}, z, -10, 10},
      {"one without geometry for its component",
       bare,
       model::type::kLine,
       {50, 30, 40},
       z,
       -10,
       10},
      {"a cylindrical face: none", hole.part.holeFace, 0, {}, {}, 0, 0},
      {"an association over one: none", cylinder, 0, {}, {}, 0, 0},
      {"a point: none", element(), 0, {}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Derived d = derive(c.element);
    ASSERT_EQ(d.status, 0);
    // Having nothing to derive is no refusal: the status is still 0 and the element comes back as
    // 0.
    if (c.type == 0) {
      EXPECT_EQ(d.element, 0);
      continue;
    }
    ASSERT_NE(d.element, 0);
    EXPECT_EQ(m.find(d.element)->type, c.type);
    EXPECT_FALSE(m.find(d.element)->temporary()) << "no temporary mode was set";
    if (c.type == model::type::kLine) {
      const gdt::LineRecord r = lineOf(d.element);
      // The absolute dot product of two unit vectors is 1 when they are parallel in either sense:
      // a direction of (0, 0, -1) against z gives |-1| = 1.
      EXPECT_NEAR(std::abs(r.direction()[0] * c.along[0] + r.direction()[1] * c.along[1] +
                           r.direction()[2] * c.along[2]),
                  1.0, 1e-9);
      for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(r.point()[i], c.point[i], 1e-9);
      EXPECT_NEAR(r.start(), c.start, 1e-9);
      EXPECT_NEAR(r.end(), c.end, 1e-9);
      // Compared with the stored line and not with the row, so record and element must agree in
      // every value, including the sense of the direction that the check above leaves open.
      for (std::size_t i = 0; i < r.values.size(); ++i)
        EXPECT_DOUBLE_EQ(d.record[i], r.values[i]) << "the record gets the line's";
    } else {
      const std::vector<double>& g = m.find(d.element)->geometry();
      ASSERT_EQ(g.size(), 9u);
      EXPECT_NEAR(g[6], 40.0, 1e-9) << "the plane lies at the top";
      for (std::size_t i = 0; i < g.size(); ++i) EXPECT_DOUBLE_EQ(d.record[i], g[i]);
    }
  }
}

TEST_F(DerivedElements, TheCallersTemporaryModeHoldsAndNothingIsRegistered) {
  const Id sing = association({hole.topCircle});
  std::int32_t e = 0;
  ASSERT_EQ(gictmm(1, e), 0);
  const Derived inMode = derive(sing);
  // The mode is switched off before gictem is called, so the next temporary element can be due to
  // gictem alone.
  ASSERT_EQ(gictmm(0, e), 0);
  ASSERT_EQ(gictem(e), 0);
  // The same axis is derived twice and the order matters: the first call uses up gictem, the
  // second shows the permanent default again.
  const Derived next = derive(hole.axis);
  const Derived plain = derive(hole.axis);
  EXPECT_TRUE(m.find(inMode.element)->temporary());
  EXPECT_TRUE(m.find(next.element)->temporary());
  EXPECT_FALSE(m.find(plain.element)->temporary()) << "gictem is used up";
  Id first = -1, scratch = -1;
  // Asks the association for its element after a line was derived from it; had that line been
  // registered there, it could come back in place of the circle.
  ASSERT_EQ(gt3weg(kModel, sing, 0, 1, first, scratch, err), 0);
  EXPECT_EQ(first, hole.topCircle) << "the association's geometric element stays";
}

TEST_F(DerivedElements, BadArgumentsAreRefused) {
  std::int32_t e = 0;
  Id derived = -1;
  std::array<double, 20> record{};
  EXPECT_EQ(t3gwegr(kModel, 0, record.data(), derived, e), 1);
  EXPECT_EQ(e, code::kNoElement);
  EXPECT_EQ(derived, 0);
  e = 0;
  EXPECT_EQ(t3gwegr(kModel, hole.axis, nullptr, derived, e), 1);
  EXPECT_EQ(e, code::kBadArgument);
  e = 0;
  EXPECT_EQ(t3gwegr(kNoModel, hole.axis, record.data(), derived, e), 1);
  // Without a model a nonzero code is enough here; which one is left open.
  EXPECT_NE(e, 0);
}

// --- gt3qthd -------------------------------------------------------------------------------------

struct ThreadData : ::testing::Test, HostFixture {
  Id circle = element(model::type::kCircle);
  Id face = element(model::type::kSolidFace);
  Id other = element();

  struct Answer {
    int status = -1;
    std::int32_t err = 0, mark = 0;
    Id thread = -1;
    std::array<Ids, 3> stacks;
  };
  Answer ask(Id e, std::int32_t mark) {
    Answer a;
    a.mark = mark;
    // Starting at -1 makes an unwritten handle differ from 0, the value that stands for no stack.
    // A service that refuses must therefore set all three to 0, or the loop below would try to
    // take them.
    std::array<std::int32_t, 3> h{-1, -1, -1};
    a.status = gt3qthd(kModel, e, a.mark, a.thread, h[0], h[1], h[2], a.err);
    for (std::size_t i = 0; i < h.size(); ++i) {
      // Success brings three stacks even when there is nothing to put in them; an empty list is an
      // empty stack, not handle 0.
      if (a.status == 0) {
        EXPECT_NE(h[i], 0) << "a new stack on success";
      }
      if (h[i] != 0) a.stacks[i] = takeStack(host, h[i]);
    }
    return a;
  }
};

TEST_F(ThreadData, TheFixturesDataComeBack) {
  const Id erased = erasedElement();
  const Id marked = element(model::type::kCircle);
  // Sets the mark alone, with no thread data behind it, which is expected to read just like an
  // element without the mark.
  m.setMark(marked, gdt::rel::kRecordThreadOther);
  struct Case {
    const char* what;
    // A function and not an id, because three rows write their data to the same circle. Each must
    // do so right before it is asked; run up front, the last one would overwrite the others.
    std::function<Id()> element;
    // Each row passes in 124, so 124 here means the word was left as it was and 0 that the service
    // cleared it.
    std::int32_t mark;  // as it comes back
    bool thread;
    std::array<Ids, 3> stacks;
  };
  const Case cases[] = {
      {"the mark word kept",
       [&] {
         EXPECT_TRUE(fx::setThreadData(m, circle, face, false, {Ids{face}, Ids{}, Ids{other}}));
         return circle;
       },
       124,
       true,
       {Ids{face}, Ids{}, Ids{other}}},
      {"the mark word cleared",
       [&] {
         EXPECT_TRUE(fx::setThreadData(m, circle, face, true));
         return circle;
       },
       0,
       true,
       {}},
      {"a thread element erased since, and a stack item",
       [&] {
         EXPECT_TRUE(fx::setThreadData(m, circle, erased, false, {Ids{erased, face}, {}, {}}));
         return circle;
       },
       124,
       false,
       {Ids{face}, Ids{}, Ids{}}},
      {"the mark without thread data", [&] { return marked; }, 0, false, {}},
      {"no mark", [&] { return other; }, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Calling c.element() is what sets up the row's data, so it must run once and before the
    // service is asked. In the row with erased ids, the stack {erased, face} comes back as {face}
    // and the thread as 0.
    const Answer a = ask(c.element(), 124);
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.mark, c.mark);
    EXPECT_EQ(a.thread, c.thread ? face : 0);
    EXPECT_EQ(a.stacks, c.stacks);
  }
}

TEST_F(ThreadData, ElementZeroIsRefusedWithNoStack) {
  const Answer a = ask(0, 124);
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(a.err, code::kNoElement);
  EXPECT_EQ(a.thread, 0);
  // The ledger is checked besides the answer, because a stack created but not handed back would
  // not show in the handles.
  EXPECT_EQ(host.ledger().stacks, 0);
}

}  // namespace
}  // namespace minihost::svc
