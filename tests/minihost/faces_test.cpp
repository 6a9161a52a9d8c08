// Calls the host's face, state, edge, display, tag, placement and number-text services directly,
// and the model state behind them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "service_fixtures.hpp"
#include "minihost/testing/association_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;
using Ids = std::vector<Id>;

constexpr std::int32_t kTypeEdge = 2;
constexpr std::int32_t kTypeFace = 36;
constexpr std::int32_t kTypeMarker = 253;
// Kind 100 and type 253 are not the same filter. An element gmaces makes with kind 100 is found
// under both numbers, while one made directly with type 253 and subtype 7 is found only under 253,
// as the gmasel test below shows.
constexpr std::int32_t kKindMarker = 100;

// The model the services without a model argument work on.
model::Model* thisModel() { return &Host::current().model(); }

class Faces : public ::testing::Test, public HostFixture {
 protected:
  // Set 0, the default, leaves the new element without a set argument of its own; tests that care
  // about membership pass one.
  Id face(Id set = 0) { return m.create(kTypeFace, 0, set); }
  Id point(Id set = 0) { return m.create(model::type::kPoint, 1, set); }

  // The items of a 4-byte stack, then the stack released.
  Ids take(std::int32_t handle) { return svc::takeStack(host, handle); }
};

TEST_F(Faces, EveryServiceIsProvided) {
  for (const char* name :
       {"girpth", "girfst", "lecpts", "giucnz", "lectyp", "soptpp", "girspa", "gbmvpa", "girhlt",
        "giihlt", "gsfaed", "girmnp", "gmawmp", "gmalog", "gmamel", "giride", "gbride", "gicide",
        "bcnv",   "girdrs", "gicdrs", "gicthk", "gictxt", "girgra", "gicgra", "girijf", "gbutst"})
    EXPECT_TRUE(provides(name)) << name;
}

// One call of a service that needs an element, with `e` in its place; the output words it
// writes are among o1..o7, which a failed call leaves 0.
struct ElementUse {
  // A label for failure messages, not always a registered name: a service that takes two elements
  // has two entries, such as "gbride base" and "gbride element", one for each position `e` can
  // stand in.
  const char* service;
  // False where the lambda ignores its model argument. The unknown-model case must skip such a
  // service, because with a live face it would simply succeed.
  bool takesModel;
  std::function<int(std::int32_t model, Id e, std::int32_t& err)> call;
};

// These words live at namespace scope because the lambdas in elementUses write to them after that
// function has returned. Local variables captured by reference would be gone by then. Being
// shared, they carry values from one call to the next until poison() resets them.
std::int32_t o1, o2, o3, o4, o5, o6, o7;
char text[80];

// Must differ from 0, so that a word the call cleared can be told from one it did not touch.
constexpr std::int32_t kPoison = -5;
// Has to run before each call that outputsZero() judges, or zeros from the previous call would
// count for this one.
void poison() { o1 = o2 = o3 = o4 = o5 = o6 = o7 = kPoison; }
// Each output word the call wrote is 0 (the ones it does not have stay poisoned).
bool outputsZero() {
  // The check does not know how many words a given service has, so it accepts both values. With
  // one output, o1 = 0 and o2 to o7 = -5 passes; an element number left in o2 fails.
  for (std::int32_t o : {o1, o2, o3, o4, o5, o6, o7})
    if (o != 0 && o != kPoison) return false;
  return true;
}

// `other` must be a live element: it fills the second place of the services that take two, so that
// `e` is the only missing one. The lambdas capture it by value because the parameter ends with
// this call. The remaining arguments are values the services accept elsewhere, so a refusal can be
// put down to the element or the model.
std::vector<ElementUse> elementUses(Id other) {
  return {
      {"girpth", true, [](auto md, Id e, auto& er) { return girpth(md, e, o1, o2, o3, er); }},
      {"girfst", true, [](auto md, Id e, auto& er) { return girfst(md, e, o1, o2, er); }},
      {"lecpts", false, [](auto, Id e, auto& er) { return lecpts(e, o1, o2, o3, er); }},
      {"giucnz", false, [](auto, Id e, auto& er) { return giucnz(e, o1, er); }},
      {"soptpp", false, [](auto, Id e, auto& er) { return soptpp(e, 0, o1, er); }},
      {"girspa", true, [](auto md, Id e, auto& er) { return girspa(md, e, o1, er); }},
      {"gbmvpa", true, [](auto md, Id e, auto& er) { return gbmvpa(md, e, 2, er); }},
      {"girhlt", true, [](auto md, Id e, auto& er) { return girhlt(md, e, o1, er); }},
      {"giihlt", true, [](auto md, Id e, auto& er) { return giihlt(md, e, 1, er); }},
      {"gsfaed", true,
       [](auto md, Id e, auto& er) { return gsfaed(md, e, o1, o2, o3, o4, o5, er); }},
      {"girmnp", true, [](auto md, Id e, auto& er) { return girmnp(md, e, o1, o2, er); }},
      {"gmawmp", true,
       [](auto md, Id e, auto& er) { return gmawmp(md, e, "ZOR_VXNT_FR8    ", er); }},
      {"gmamel component", true,
       [other](auto md, Id e, auto& er) { return gmamel(md, e, other, er); }},
      {"gmamel relative", true,
       [other](auto md, Id e, auto& er) { return gmamel(md, other, e, er); }},
      {"giride", true,
       [](auto md, Id e, auto& er) { return giride(md, e, o1, gdt::Text(text, 72), er); }},
      {"gbride base", true,
       [other](auto md, Id e, auto& er) {
         // Here `e` is the base and `other` the element; the next entry swaps them, since a
         // missing element must be refused in either position.
         return gbride(md, e, other, o1, gdt::Text(text, 72), er);
       }},
      {"gbride element", true,
       [other](auto md, Id e, auto& er) {
         return gbride(md, other, e, o1, gdt::Text(text, 72), er);
       }},
      {"gicide", true, [](auto md, Id e, auto& er) { return gicide(md, e, 2, "P1", er); }},
      {"girdrs", true,
       [](auto md, Id e, auto& er) { return girdrs(md, e, o1, o2, o3, o4, o5, o6, o7, er); }},
      {"gicdrs", true,
       [](auto md, Id e, auto& er) { return gicdrs(md, e, 1, 2, 3, 4, 5, 6, 7, er); }},
      {"gicthk", true, [](auto md, Id e, auto& er) { return gicthk(md, e, 3, er); }},
      {"gictxt", true, [](auto md, Id e, auto& er) { return gictxt(md, e, 3, er); }},
      {"girvis", true,
       [](auto md, Id e, auto& er) { return girvis(md, e, o1, o2, o3, o4, o5, o6, er); }},
      {"girgra", true,
       [](auto md, Id e, auto& er) { return girgra(md, e, "VISUALIZATION   ", o1, o2, er); }},
      {"gicgra", true,
       [](auto md, Id e, auto& er) { return gicgra(md, e, "VISUALIZATION   ", 1, 2, er); }},
      {"girijf", true, [](auto md, Id e, auto& er) { return girijf(md, e, o1, er); }},
      {"gbutst", true, [](auto md, Id e, auto& er) { return gbutst(md, e, o1, er); }},
  };
}

// Element 0, an unknown and an erased element give code 3, an unknown model 9007, and every
// output word comes back 0; nothing is written.
TEST_F(Faces, AMissingElementOrModelIsRefusedWithOutputsZero) {
  // Made before the placements are counted and kept alive throughout, so the two-element services
  // have one valid partner in each case.
  const Id other = point();
  const struct {
    const char* what;
    std::int32_t model;
    Id e;
    // The code the call must report. The last case pairs the unknown model with a live face, so
    // code::kBadModel cannot be confused with a missing element.
    std::int32_t code;
  } cases[] = {{"element 0", kModel, 0, code::kNoElement},
               {"unknown", kModel, 4711, code::kNoElement},
               {"erased", kModel, erasedElement(), code::kNoElement},
               {"unknown model", kNoModel, face(), code::kBadModel}};
  // A gmamel call that went through would add a placement, so comparing this count after the loop
  // shows that the refused calls recorded none.
  const std::size_t before = m.placements().size();
  for (const auto& c : cases)
    for (const ElementUse& use : elementUses(other)) {
      if (!use.takesModel && c.model != kModel) continue;
      poison();
      // Starts at 0 for each call, so a code left by the previous service cannot pass for this
      // one's.
      std::int32_t e2 = 0;
      // The return value is only the status, 1 for a refusal; the reason comes back through the
      // error argument.
      EXPECT_EQ(use.call(c.model, c.e, e2), 1) << use.service << ", " << c.what;
      EXPECT_EQ(e2, c.code) << use.service << ", " << c.what;
      EXPECT_TRUE(outputsZero()) << use.service << ", " << c.what;
    }
  EXPECT_EQ(m.placements().size(), before);
  // gsfaed opens three stacks when it succeeds. A refused call must open none, since the caller
  // gets zeros for handles and could not release them.
  EXPECT_EQ(host.ledger().stacks, 0);
  // With -1 all bits are set, so the OR below is 0 only if both words were written as 0. Many
  // tests here use the same start value for the same reason.
  std::int32_t type = -1, subtype = -1;
  // lectyp has no error argument; zeros in both words are its only answer for no element.
  lectyp(0, type, subtype);
  EXPECT_EQ(type | subtype, 0) << "lectyp of no element";
}

// Every service that writes outputs reads its inputs first: the caller may pass one variable as
// an input and an output.
TEST_F(Faces, InputsAreReadBeforeOutputsThatShareThem) {
  // One face carries a distinct non-zero setting for each reader below. If a service cleared its
  // outputs before reading the shared variable, it would look up element 0, be refused and leave
  // 0, which differs from each expected value.
  const Id f = face();
  ASSERT_TRUE(m.setPath(f, -6, 10));
  ASSERT_TRUE(m.setDecodedKind(f, 35));
  ASSERT_TRUE(m.setLowLevelType(f, 253, 51));
  const Id t = testing::addTemporaryFace(m, f);
  // The edge needs both words set: girmnp is asked to put the second one, q, into the variable
  // that held the edge.
  const Id edge = m.create(kTypeEdge, 0);
  const Id p = point(), q = point();
  ASSERT_TRUE(m.setEdgeWords(edge, p, q));
  ASSERT_TRUE(m.setStateWord(f, 2));
  ASSERT_TRUE(m.setHighlight(f, 1));
  ASSERT_TRUE(m.setThickness(f, 4));
  ASSERT_TRUE(m.setLineStyle(f, {1, 2, 3, 4, 5, 6, 7}));
  ASSERT_TRUE(m.setGraphic(f, "VISUALIZATION", {3, 9}));
  std::int32_t w = 0, a = 0, b = 0, c = 0, d = 0, g = 0;
  const struct {
    const char* what;
    std::function<std::int32_t()> call;  // gives the shared variable after the call
    std::int32_t expected;
  } cases[] = {
      {"girpth element as path code",
       [&] {
         // `x` goes in as the element and comes out as the third output. Read first, it finds the
         // face and returns path code -6; cleared first, it would come back 0.
         Id x = f;
         girpth(kModel, x, w, a, x, err);
         return x;
       },
       -6},
      {"girfst element as kind",
       [&] {
         Id x = f;
         girfst(kModel, x, a, x, err);
         return x;
       },
       10},
      {"lecpts element as kind",
       [&] {
         Id x = f;
         lecpts(x, a, x, b, err);
         return x;
       },
       35},
      {"giucnz element as handle",
       [&] {
         // The expected handle is the element number itself, which is why the lectyp case after
         // this one can pass `f` directly as a handle.
         Id x = f;
         giucnz(x, x, err);
         return x;
       },
       f},
      {"lectyp handle as subtype",
       [&] {
         std::int32_t x = f;
         lectyp(x, a, x);
         return x;
       },
       51},
      {"soptpp element as counterpart",
       [&] {
         // Starts from the temporary face and not from `f`, because soptpp gives a permanent face
         // itself: an unchanged variable would then look like a right answer.
         Id x = t;
         soptpp(x, 0, x, err);
         return x;
       },
       f},
      {"girspa element as state",
       [&] {
         Id x = f;
         girspa(kModel, x, x, err);
         return x;
       },
       2},
      {"girhlt element as state",
       [&] {
         Id x = f;
         girhlt(kModel, x, x, err);
         return x;
       },
       1},
      {"girmnp edge as q",
       [&] {
         Id x = edge;
         girmnp(kModel, x, a, x, err);
         return x;
       },
       q},
      {"girvis element as thickness",
       [&] {
         Id x = f;
         girvis(kModel, x, a, b, c, d, x, g, err);
         return x;
       },
       4},
      {"girdrs element as w7",
       [&] {
         Id x = f;
         girdrs(kModel, x, a, b, c, d, g, w, x, err);
         return x;
       },
       7},
      {"girgra element as value 2",
       [&] {
         Id x = f;
         girgra(kModel, x, "VISUALIZATION   ", a, x, err);
         return x;
       },
       9},
      {"gsfaed model as count",
       [&] {
         // The same edge is set twice and the expected count is 2, so duplicates in the list are
         // kept and counted. Here the shared variable is the model argument, which must be read
         // before the count overwrites it.
         EXPECT_TRUE(m.setEdges(f, {edge, edge}));
         std::int32_t x = kModel;
         gsfaed(x, f, a, x, b, c, d, err);
         // A successful gsfaed leaves three stacks to its caller; they are released here because
         // only this lambda knows their handles.
         take(b);
         take(c);
         take(d);
         return x;
       },
       2},
  };
  for (const auto& k : cases) EXPECT_EQ(k.call(), k.expected) << k.what;
}

// --- Faces -----------------------------------------------------------------------------------

TEST_F(Faces, PathCodeAndFaceKindDefaultToAnOrdinaryFace) {
  // `plain` has nothing set and must read as path code 0 and kind 1, while `set` must give back
  // exactly what setPath stored, here -249 and 2.
  const Id plain = face(), set = face();
  ASSERT_TRUE(m.setPath(set, -249, 2));
  const struct {
    Id face;
    std::int32_t pathCode, kind;
  } cases[] = {{plain, 0, 1}, {set, -249, 2}};
  for (const auto& c : cases) {
    std::int32_t word = -1, pathElement = -1, pathCode = -1, code = -1, kind = -1;
    ASSERT_EQ(girpth(kModel, c.face, word, pathElement, pathCode, err), 0);
    // The first word is 0 and the path element is the face asked about, whether or not a path was
    // set; only the path code varies.
    EXPECT_EQ(word, 0);
    EXPECT_EQ(pathElement, c.face);
    EXPECT_EQ(pathCode, c.pathCode);
    ASSERT_EQ(girfst(kModel, c.face, code, kind, err), 0);
    // girfst reports the same path code as girpth, so the two services must go on reading one
    // stored value.
    EXPECT_EQ(code, c.pathCode);
    EXPECT_EQ(kind, c.kind);
  }
  std::int32_t a = -1, b = -1;
  // The point is live, so the refusal is code::kBadArgument for a wrong type and not
  // code::kNoElement.
  EXPECT_EQ(girfst(kModel, point(), a, b, err), 1) << "a point is no face";
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(a | b, 0);
}

TEST_F(Faces, LecptsAndTheLowLevelTypeGiveTheElementsOwnUnlessSet) {
  // The two faces separate the defaults from the overrides: `plain` must fall back to decoded kind
  // 0 and its own type and subtype, 36 and 0, while `marked` gives 35 and the pair 253, 50.
  const Id plain = face(), marked = face();
  ASSERT_TRUE(m.setDecodedKind(marked, 35));
  ASSERT_TRUE(m.setLowLevelType(marked, 253, 50));
  const struct {
    Id e;
    std::int32_t kind, type, subtype;
  } cases[] = {{plain, 0, kTypeFace, 0}, {marked, 35, 253, 50}};
  for (const auto& c : cases) {
    std::int32_t decoded = -1, kind = -1, word = -1, handle = -1, type = -1, subtype = -1;
    ASSERT_EQ(lecpts(c.e, decoded, kind, word, err), 0);
    // Setting a decoded kind changes the kind only; the decoded element stays the one passed in.
    EXPECT_EQ(decoded, c.e);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(word, 0);
    // lectyp works on a handle, so giucnz has to run first to provide it.
    ASSERT_EQ(giucnz(c.e, handle, err), 0);
    lectyp(handle, type, subtype);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(subtype, c.subtype);
  }
}

TEST_F(Faces, SoptppGivesTheCounterpartOfATemporaryFaceOr306) {
  const Id permanent = face();
  // `lost` must still be live when the temporary face is linked to it and is erased afterwards.
  // That reproduces a link whose target has gone, which must be refused like a temporary face made
  // with no counterpart.
  const Id lost = face();
  const Id withLost = testing::addTemporaryFace(m, lost);
  m.erase(lost);
  const struct {
    const char* what;
    Id e;
    // A permanent face is no error: it is its own counterpart, with status 0. Only a temporary
    // face without a live counterpart is refused.
    std::int32_t status, code;
    Id counterpart;
  } cases[] = {
      {"with a counterpart", testing::addTemporaryFace(m, permanent), 0, 0, permanent},
      {"refused one", testing::addTemporaryFace(m, 0), 1, code::kNoCounterpart, 0},
      {"its counterpart erased", withLost, 1, code::kNoCounterpart, 0},
      {"a permanent face", permanent, 0, 0, permanent},
  };
  for (const auto& c : cases) {
    Id counterpart = -1;
    std::int32_t e2 = 0;
    EXPECT_EQ(soptpp(c.e, 0, counterpart, e2), c.status) << c.what;
    EXPECT_EQ(e2, c.code) << c.what;
    EXPECT_EQ(counterpart, c.counterpart) << c.what;
  }
  Id counterpart = -1;
  // The second argument must be 0 here: the same face that succeeded above is refused with 1, and
  // the counterpart is cleared as for other refusals.
  EXPECT_EQ(soptpp(permanent, 1, counterpart, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(counterpart, 0);
}

TEST_F(Faces, StateWordAndDisplayStateAreKeptPerElement) {
  // Two faces are used so that writing the state word of `a` can be seen to leave `b` at 0.
  const Id a = face(), b = face();
  std::int32_t state = -1;
  ASSERT_EQ(girspa(kModel, a, state, err), 0);
  EXPECT_EQ(state, 0);
  ASSERT_EQ(gbmvpa(kModel, a, 2, err), 0);
  ASSERT_EQ(girspa(kModel, a, state, err), 0);
  EXPECT_EQ(state, 2);
  EXPECT_EQ(m.stateWord(b), 0);

  ASSERT_EQ(giihlt(kModel, b, 1, err), 0);
  ASSERT_EQ(girhlt(kModel, b, state, err), 0);
  EXPECT_EQ(state, 1);
  ASSERT_EQ(giihlt(kModel, b, 0, err), 0);
  EXPECT_EQ(m.highlight(b), 0);
  // The highlight takes 0 and 1; 2 is refused. `b` was put back to 0 just before, so the last
  // check shows that the refused value was not stored.
  EXPECT_EQ(giihlt(kModel, b, 2, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(m.highlight(b), 0);
}

// --- The solid behind a face and its update state --------------------------------------------

TEST_F(Faces, GirijfGivesTheSolidBehindEachFaceOfTheBox) {
  const testing::BoxPart box = testing::addBoxPart(host);
  // Asserted before the loop, because an empty face list would let the loop pass without checking
  // anything.
  ASSERT_EQ(box.faces.size(), 6u);
  for (Id f : box.faces) {
    std::int32_t solid = -1;
    ASSERT_EQ(girijf(kModel, f, solid, err), 0) << f;
    EXPECT_EQ(solid, box.solid) << f;
  }
  // The face as the solid's own word: read before it is written.
  Id shared = box.top;
  ASSERT_EQ(girijf(kModel, shared, shared, err), 0);
  EXPECT_EQ(shared, box.solid);
}

// A face the kernel does not know, or whose solid is gone, has none; another element is not a
// face at all.
TEST_F(Faces, GirijfRefusesAFaceWithoutASolidAndAnElementThatIsNoFace) {
  const testing::BoxPart box = testing::addBoxPart(host);
  // A second box is needed because its solid is erased while the first stays whole for the other
  // cases. Erasing the solid leaves its faces live, so the answer for `gone.top` is code::kNoSolid
  // and not code::kNoElement.
  const testing::BoxPart gone = testing::addBoxPart(host);
  ASSERT_TRUE(m.erase(gone.solid));
  const struct {
    const char* what;
    Id e;
    // Two refusals must stay distinct: code::kNoSolid for a real face with nothing behind it,
    // code::kBadArgument for a live element of another type, including the solid itself.
    std::int32_t code;
  } cases[] = {{"a face made without a solid", face(), code::kNoSolid},
               {"a face whose solid was erased", gone.top, code::kNoSolid},
               {"the owner", box.owner, code::kBadArgument},
               {"the solid itself", box.solid, code::kBadArgument},
               {"an edge", host.geometry().edgesOf(box.top).value.front(), code::kBadArgument}};
  for (const auto& c : cases) {
    std::int32_t solid = -1, e = 0;
    EXPECT_EQ(girijf(kModel, c.e, solid, e), 1) << c.what;
    EXPECT_EQ(e, c.code) << c.what;
    EXPECT_EQ(solid, 0) << c.what;
  }
}

TEST_F(Faces, GbutstGivesTheMustUpdateFlagOfTheSolid) {
  const testing::BoxPart box = testing::addBoxPart(host);
  // The second box starts with its flag already set, so both answers are seen without calling the
  // setter first.
  const testing::BoxPart stale = testing::addStaleBox(host);
  const struct {
    const char* what;
    Id solid;
    std::int32_t flag;
  } cases[] = {{"the box", box.solid, 0}, {"the stale box", stale.solid, 1}};
  for (const auto& c : cases) {
    std::int32_t flag = -1;
    ASSERT_EQ(gbutst(kModel, c.solid, flag, err), 0) << c.what;
    EXPECT_EQ(flag, c.flag) << c.what;
    Id shared = c.solid;  // the solid as its own flag: read before it is written
    ASSERT_EQ(gbutst(kModel, shared, shared, err), 0) << c.what;
    EXPECT_EQ(shared, c.flag) << c.what;
  }
  // The face of the stale box leads to its flag.
  std::int32_t solid = 0, flag = 0;
  // gbutst wants the solid, so a caller that holds a face has to go through girijf first; passing
  // the face itself is refused, as the next test shows.
  ASSERT_EQ(girijf(kModel, stale.top, solid, err), 0);
  ASSERT_EQ(gbutst(kModel, solid, flag, err), 0);
  EXPECT_EQ(flag, 1);
  // Updated, it need not be any more.
  ASSERT_TRUE(m.setMustUpdate(stale.solid, false));
  // The flag is read from the model at each call, so clearing it there shows at once for the same
  // solid.
  ASSERT_EQ(gbutst(kModel, stale.solid, flag, err), 0);
  EXPECT_EQ(flag, 0);
}

TEST_F(Faces, GbutstRefusesAnElementThatIsNoSolid) {
  const testing::BoxPart box = testing::addBoxPart(host);
  // These are all live elements, so the refusal concerns their type. gbutst does not search from a
  // face, owner or set for a solid that belongs to it.
  for (Id e : {box.top, box.owner, box.set}) {
    std::int32_t flag = -1, code = 0;
    EXPECT_EQ(gbutst(kModel, e, flag, code), 1) << e;
    EXPECT_EQ(code, code::kBadArgument) << e;
    EXPECT_EQ(flag, 0) << e;
  }
}

// The flag is kept on live solids only, and goes with the solid.
TEST_F(Faces, OnlyALiveSolidMustBeUpdated) {
  const testing::BoxPart box = testing::addBoxPart(host);
  // The setter refuses by returning false, and the reader then answers false as well: a face
  // cannot be marked, not even one with a live solid behind it.
  EXPECT_FALSE(m.setMustUpdate(box.top, true));
  EXPECT_FALSE(m.mustUpdate(box.top));
  EXPECT_FALSE(m.setMustUpdate(0, true));
  ASSERT_TRUE(m.setMustUpdate(box.solid, true));
  EXPECT_TRUE(m.mustUpdate(box.solid));
  ASSERT_TRUE(m.erase(box.solid));
  EXPECT_FALSE(m.mustUpdate(box.solid));
  // The number of an erased solid stays unusable: it reads as not needing an update and can't be
  // marked again.
  EXPECT_FALSE(m.setMustUpdate(box.solid, true));
}

// --- Face edges ------------------------------------------------------------------------------

TEST_F(Faces, GsfaedGivesTheEdgesInTheSecondOfThreeNewStacks) {
  const testing::BoxPart box = testing::addBoxPart(host);
  // The expected edges come from the geometry service itself, so the test also fixes the order in
  // which gsfaed passes them on.
  const auto known = host.geometry().edgesOf(box.top);
  ASSERT_TRUE(known.ok());
  ASSERT_EQ(known.value.size(), 4u);
  const Id given = face();
  const Id e1 = m.create(kTypeEdge, 0), e2 = m.create(kTypeEdge, 0), gone = m.create(kTypeEdge, 0);
  // All three edges must be live at this point, because setEdges refuses a list with a dead one.
  // `gone` is erased only afterwards, so that gsfaed is seen to leave it out: {e1, gone, e2}
  // becomes {e1, e2} with count 2.
  ASSERT_TRUE(m.setEdges(given, {e1, gone, e2}));
  m.erase(gone);
  const struct {
    const char* what;
    Id face;
    Ids edges;
  } cases[] = {{"the kernel's", box.top, known.value},
               {"the ones set, still live", given, {e1, e2}},
               {"none known", face(), {}}};
  for (const auto& c : cases) {
    std::int32_t word = -1, count = -1, s1 = 0, edges = 0, s3 = 0;
    ASSERT_EQ(gsfaed(kModel, c.face, word, count, s1, edges, s3, err), 0) << c.what;
    EXPECT_EQ(word, 0) << c.what;
    // The count is that of the edges stack alone. A face with no known edges is no error: status
    // 0, count 0 and still three stacks to release.
    EXPECT_EQ(count, static_cast<std::int32_t>(c.edges.size())) << c.what;
    // Exactly 3 holds in each round only because the previous round released its own; a stack left
    // open would make the next round see more.
    EXPECT_EQ(host.ledger().stacks, 3) << c.what;
    EXPECT_EQ(take(s1), Ids{}) << c.what;
    EXPECT_EQ(take(edges), c.edges) << c.what;
    EXPECT_EQ(take(s3), Ids{}) << c.what;
  }
}

TEST_F(Faces, GsfaedRefusesAnElementThatCannotBeExpandedWithCode27) {
  const testing::BoxPart box = testing::addBoxPart(host);
  // The flag is the only thing changed on a face whose edges are known, so the refusal can come
  // from nothing else. Setting it back below makes the same call succeed with 4 edges.
  ASSERT_TRUE(m.setExpandable(box.top, false));
  std::int32_t word = -1, count = -1, s1 = -1, edges = -1, s3 = -1;
  EXPECT_EQ(gsfaed(kModel, box.top, word, count, s1, edges, s3, err), 1);
  EXPECT_EQ(err, code::kCannotExpand);
  // One zero test for five words, which all started at -1: a single word left unwritten or
  // non-zero makes the OR non-zero.
  EXPECT_EQ(word | count | s1 | edges | s3, 0);
  EXPECT_EQ(host.ledger().stacks, 0);
  ASSERT_TRUE(m.setExpandable(box.top, true));
  EXPECT_EQ(gsfaed(kModel, box.top, word, count, s1, edges, s3, err), 0);
  EXPECT_EQ(count, 4);
  take(s1);
  take(edges);
  take(s3);
}

TEST_F(Faces, GirmnpGivesTheTwoWordsOfAnEdge) {
  const Id edge = m.create(kTypeEdge, 0), p = point(), q = point();
  std::int32_t a = -1, b = -1;
  // An edge whose words were not set is a valid input: the call succeeds and both words are 0.
  ASSERT_EQ(girmnp(kModel, edge, a, b, err), 0);
  EXPECT_EQ(a | b, 0);
  ASSERT_TRUE(m.setEdgeWords(edge, p, q));
  ASSERT_EQ(girmnp(kModel, edge, a, b, err), 0);
  EXPECT_EQ(a, p);
  EXPECT_EQ(b, q);
  // One dead element is enough to refuse the pair. The words stay p and q together, so the live
  // second argument is not stored on its own.
  EXPECT_FALSE(m.setEdgeWords(edge, erasedElement(), q));
  EXPECT_EQ(m.edgeWords(edge), (std::array<Id, 2>{p, q}));
}

// --- Display settings ------------------------------------------------------------------------

TEST_F(Faces, LineStyleThicknessAndTextAttributeAreReadWhereTheyWereWritten) {
  const Id e = face(), other = face();
  // The values sit in unequal positions, 1, 0, 5, 2, 0, 0, 8, so that swapped or shifted words
  // would show when girdrs reads them back in the same order.
  ASSERT_EQ(gicdrs(kModel, e, 1, 0, 5, 2, 0, 0, 8, err), 0);
  ASSERT_EQ(gicthk(kModel, e, 3, err), 0);
  ASSERT_EQ(gictxt(kModel, e, 6, err), 0);
  std::int32_t w[7];
  ASSERT_EQ(girdrs(kModel, e, w[0], w[1], w[2], w[3], w[4], w[5], w[6], err), 0);
  EXPECT_EQ((std::vector<std::int32_t>(w, w + 7)),
            (std::vector<std::int32_t>{1, 0, 5, 2, 0, 0, 8}));
  std::int32_t shown = -1, pickable = -1, colour = -1, blink = -1, thickness = -1, text = -1;
  // girvis gathers what separate services wrote: the thickness 3 from gicthk and the text
  // attribute 6 from gictxt. Pickable, colour and blink were not set and read 0.
  ASSERT_EQ(girvis(kModel, e, shown, pickable, colour, blink, thickness, text, err), 0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(thickness, 3);
  EXPECT_EQ(text, 6);
  EXPECT_EQ(pickable | colour | blink, 0);
  // The second face had nothing set, so any non-zero value here would mean that settings leak
  // between elements.
  ASSERT_EQ(girvis(kModel, other, shown, pickable, colour, blink, thickness, text, err), 0);
  EXPECT_EQ(thickness | text, 0);
  EXPECT_EQ(m.lineStyle(other), (std::array<std::int32_t, 7>{}));
}

TEST_F(Faces, AGraphicPropertyIsFoundByItsNameWithoutTrailingBlanks) {
  const Id e = face();
  std::int32_t v1 = -1, v2 = -1;
  // Asking for a property that was not set succeeds with zeros, so a caller can't tell it from one
  // stored as 0, 0.
  ASSERT_EQ(girgra(kModel, e, "VISUALIZATION   ", v1, v2, err), 0);
  EXPECT_EQ(v1 | v2, 0);
  ASSERT_EQ(gicgra(kModel, e, "VISUALIZATION   ", 4, 7, err), 0);
  // The service was given 16 characters, but the model keeps the property under the trimmed name.
  // Code that goes to the model directly must use the name without its blanks.
  EXPECT_EQ(m.graphic(e, "VISUALIZATION"), (std::array<std::int32_t, 2>{4, 7}));
  ASSERT_EQ(girgra(kModel, e, "VISUALIZATION", v1, v2, err), 0);
  EXPECT_EQ(v1, 4);
  EXPECT_EQ(v2, 7);
  EXPECT_EQ(m.graphic(e, "OTHER"), (std::array<std::int32_t, 2>{0, 0}));

  const struct {
    const char* what;
    // The long name has 18 characters, with the X beyond the sixteenth. Cutting it to 16 would
    // leave a valid, existing name, so it has to be refused and not shortened. The last entry is
    // an empty text.
    gdt::TextIn name;
  } bad[] = {{"blank", "                "}, {"longer than 16", "VISUALIZATION    X"}, {"none", {}}};
  for (const auto& c : bad) {
    v1 = v2 = -1;
    EXPECT_EQ(girgra(kModel, e, c.name, v1, v2, err), 1) << c.what;
    EXPECT_EQ(err, code::kBadArgument) << c.what;
    EXPECT_EQ(v1 | v2, 0) << c.what;
    EXPECT_EQ(gicgra(kModel, e, c.name, 1, 1, err), 1) << c.what;
    EXPECT_EQ(err, code::kBadArgument) << c.what;
  }
  // Still one entry: the refused writes added nothing, and reading "OTHER" created no empty
  // property.
  EXPECT_EQ(m.graphics(e).size(), 1u);
}

// --- Tags, placements and the creation of enumerated elements --------------------------------

TEST_F(Faces, GmawmpWritesATagOnceOnAHostSet) {
  const Id set = testing::addSet(m);
  ASSERT_EQ(gmawmp(kModel, set, "ZOR_VXNT_FR8    ", err), 0);
  // This tag has 14 characters and is stored with two blanks added, to 16. The third call names
  // the first tag without its four blanks; padded, the two are equal, so it succeeds and adds no
  // second copy.
  ASSERT_EQ(gmawmp(kModel, set, "ZOR_F21.0_VXNT", err), 0);
  ASSERT_EQ(gmawmp(kModel, set, "ZOR_VXNT_FR8", err), 0);
  EXPECT_EQ(m.tags(set), (std::vector<std::string>{"ZOR_VXNT_FR8    ", "ZOR_F21.0_VXNT  "}));
  const struct {
    const char* what;
    Id set;
    // The long tag has its X at position 18. Cut to 16 it would equal a tag the set already has
    // and pass unnoticed, so the length is checked on the whole text.
    gdt::TextIn tag;
  } bad[] = {{"not a set", face(), "ZOR_VXNT_FR8    "},
             {"longer than 16", set, "ZOR_VXNT_FR8     X"},
             {"blank", set, "                "}};
  for (const auto& c : bad) {
    EXPECT_EQ(gmawmp(kModel, c.set, c.tag, err), 1) << c.what;
    EXPECT_EQ(err, code::kBadArgument) << c.what;
  }
  EXPECT_EQ(m.tags(set).size(), 2u);
}

TEST_F(Faces, GmalogGivesTheHostsFlagOfATagName) {
  // The host's table is keyed by the name without trailing blanks, unlike the tags of a set, which
  // are kept padded to 16. Both spellings in the cases must therefore lead to this one entry.
  host.tagFlags["ZOR_FR7_VXNT"] = 1;
  const struct {
    const char* what;
    gdt::TextIn tag;
    // An absent name is an ordinary answer, status 0 with flag 0; status 1 is kept for a name that
    // is blank or too long.
    std::int32_t status, code, flag;
  } cases[] = {{"set, padded", "ZOR_FR7_VXNT    ", 0, 0, 1},
               {"set, trimmed", "ZOR_FR7_VXNT", 0, 0, 1},
               {"absent", "ZOR_VXNT_FR8    ", 0, 0, 0},
               {"longer than 16", "ZOR_FR7_VXNT     X", 1, code::kBadArgument, 0},
               {"blank", "    ", 1, code::kBadArgument, 0}};
  for (const auto& c : cases) {
    std::int32_t flag = -1, e2 = 0;
    EXPECT_EQ(gmalog(c.tag, flag, e2), c.status) << c.what;
    EXPECT_EQ(e2, c.code) << c.what;
    EXPECT_EQ(flag, c.flag) << c.what;
  }
}

TEST_F(Faces, GmamelRecordsEachPlacementInOrderUntilAnEndIsErased) {
  const Id a = point(), b = point(), c = point();
  // Each call stores the pair (component, relative). Two components may share one relative, and
  // `c` serves once in each role.
  ASSERT_EQ(gmamel(kModel, a, b, err), 0);
  ASSERT_EQ(gmamel(kModel, c, b, err), 0);
  ASSERT_EQ(gmamel(kModel, a, c, err), 0);
  using Placements = std::vector<std::pair<Id, Id>>;
  EXPECT_EQ(m.placements(), (Placements{{a, b}, {c, b}, {a, c}}));
  // An element cannot be placed relative to itself, and the refused pair leaves no trace in the
  // list.
  EXPECT_EQ(gmamel(kModel, a, a, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  // Both pairs that name `b` go with it, while (a, c) stays, although its ends also appeared in
  // the removed pairs.
  m.erase(b);
  EXPECT_EQ(m.placements(), (Placements{{a, c}}));
}

// An element gmaces creates belongs to the tolerancing set its creation set serves: as that
// set's status element, or through the creation set's own owning set.
TEST_F(Faces, GmacesGivesWhatItCreatesTheOwningTolerancingSet) {
  registerKinds(err);
  const testing::ToleranceSet tolerancing = testing::addToleranceSet(m, 100, {});
  // This set starts out unrelated to the tolerancing set; the explicit owning set given next is
  // the only link that gmaces can follow from it.
  const Id member = testing::addSet(m);
  ASSERT_TRUE(m.setOwningSet(member, tolerancing.set));
  const struct {
    const char* what;
    Id creationSet;
    Id owning;
  } cases[] = {{"the status element", tolerancing.status, tolerancing.set},
               {"a set owned by the tolerancing set", member, tolerancing.set},
               {"a plain set", testing::addSet(m), 0}};
  // Holds the last element found, so each gt3sss call looks only past it. In the second case the
  // walk must skip the first element and give the new one; in the third nothing new was added to
  // the tolerancing set, so it gives 0.
  Id cursor = 0;
  for (const auto& c : cases) {
    std::int32_t w1 = 0, w2 = 0;
    Id made = 0;
    ASSERT_EQ(gmaces(kModel, c.creationSet, gdt::kind::kTtrs, 0, w1, w2, made, err), 0);
    // What is made is a member of the creation set, even where it belongs to a tolerancing set:
    // membership and ownership are two separate relations.
    EXPECT_EQ(m.find(made)->set(), c.creationSet) << c.what;
    Id owning = -1;
    // Having no owning set is not an error: for the plain set the call succeeds and gives 0.
    ASSERT_EQ(gt3qpe(kModel, made, owning, err), 0);
    EXPECT_EQ(owning, c.owning) << c.what;
    Id found = -1;
    std::int32_t done = -1;
    ASSERT_EQ(gt3sss(kModel, tolerancing.set, gdt::kind::kTtrs, cursor, found, done, err), 0);
    EXPECT_EQ(found, c.owning != 0 ? made : 0) << c.what;
    if (found != 0) cursor = found;
  }
}

// gmasel walks one kind through an index: members join in any order and leave, and the walk by
// kind follows the order they joined, as the walk over every member does.
TEST_F(Faces, GmaselWalksAKindInTheOrderMembersJoined) {
  registerKinds(err);
  const Id set = testing::addSet(m), other = testing::addSet(m);
  std::int32_t w1 = 0, w2 = 0;
  // Creation order would put this point ahead of the others. Since it must come out last, an index
  // that sorted by age would fail both the full walk and the walk over points.
  const Id early = point();  // made first, joins last
  Id marker = 0, marker2 = 0;
  ASSERT_EQ(gmaces(kModel, set, kKindMarker, 0, w1, w2, marker, err), 0);
  // Shares type 253 with the markers but was not made as kind 100, so the walk by type must
  // include it and the walk by kind must pass over it.
  const Id plain253 = m.create(kTypeMarker, 7, set);
  const Id p = point(set);
  ASSERT_EQ(gmaces(kModel, set, kKindMarker, 0, w1, w2, marker2, err), 0);
  m.addToSet(set, early);
  // Joins `set` and then goes to `other`. The walks below must not give it, so adding an element
  // to another set has to take it out of the first one's index as well.
  const Id moved = point(set);
  m.addToSet(other, moved);

  // Filter 0 walks over every member. The filtered lists below must be this list with elements
  // left out, in unchanged order.
  EXPECT_EQ(setMembers(set, 0), (Ids{marker, plain253, p, marker2, early}));
  EXPECT_EQ(setMembers(set, kKindMarker), (Ids{marker, marker2}));
  EXPECT_EQ(setMembers(set, kTypeMarker), (Ids{marker, plain253, marker2}));
  EXPECT_EQ(setMembers(set, model::type::kPoint), (Ids{p, early}));
  // From an element of another kind, the next of the kind asked for.
  Id next = 0;
  std::int32_t end = 0;
  // `p` is a point and so is not in the marker index itself. The walk still starts from its place
  // among the members: `marker` lies before it and is passed over, `marker2` is the next one.
  ASSERT_EQ(gmasel(kModel, set, kKindMarker, p, 1, next, end, err), 0);
  EXPECT_EQ(next, marker2);
  m.erase(marker2);
  // With `marker2` erased no marker follows `p`. The walk ends with 0 and the end flag 1 and does
  // not wrap round to `marker`, which is still there.
  ASSERT_EQ(gmasel(kModel, set, kKindMarker, p, 1, next, end, err), 0);
  EXPECT_EQ(next, 0);
  EXPECT_EQ(end, 1);
}

// --- Numbers as text -------------------------------------------------------------------------

TEST_F(Faces, BcnvWritesANumberLeftAlignedInItsWidth) {
  const struct {
    const char* what;
    double value;
    // Format 103 writes a whole number and 102 fixed notation with the given decimals; `width` is
    // the field to fill and `length` the room the text has.
    std::int32_t format, width, length, decimals;
    // With value 7 and width 4 the digit is followed by three blanks and the other five characters
    // stay '#'. A number that does not fit gives asterisks over the width: 12345 in 4 becomes
    // "****", not its first four digits. NaN, 1e300 as an integer and format 104 end the same way.
    // -2.5 without decimals gives -2, the even neighbour.
    std::string expected;  // the whole text after the call, which starts as "#########"
  } cases[] = {
      {"one digit", 7, 103, 4, 9, 0, "7   #####"},
      {"four digits", 1234, 103, 4, 9, 0, "1234#####"},
      {"too many digits", 12345, 103, 4, 9, 0, "****#####"},
      {"negative", -12, 103, 3, 9, 0, "-12######"},
      {"rounded to the nearest", 2.6, 103, 1, 9, 0, "3########"},
      {"width beyond the text", 42, 103, 20, 3, 0, "42 "},
      {"width 0", 42, 103, 0, 9, 0, "#########"},
      {"fixed notation", 3.14159, 102, 8, 9, 2, "3.14    #"},
      {"fixed, negative, no decimals", -2.5, 102, 4, 9, 0, "-2  #####"},
      {"fixed, too wide", 123.456, 102, 5, 9, 3, "*****####"},
      {"not a number", std::nan(""), 103, 3, 9, 0, "***######"},
      {"too large for an integer", 1e300, 103, 5, 9, 0, "*****####"},
      {"a format not written", 7, 104, 2, 9, 0, "**#######"},
  };
  for (const auto& c : cases) {
    char buf[9];
    // The filler marks what bcnv left alone, so writing past the width shows up as a missing '#'.
    std::memset(buf, '#', sizeof buf);
    // The text may be shorter than the width. In the case of width 20 and length 3 only three
    // characters may be written, giving "42 ".
    bcnv(c.value, gdt::Text(buf, c.length), c.format, c.width, c.decimals);
    // The length is passed explicitly because bcnv adds no terminator and the buffer has none.
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(c.length)), c.expected) << c.what;
  }
}

// What crcsup gives after bcnv: the digits' own length.
TEST_F(Faces, BcnvDigitsHaveTheirSignificantLength) {
  const struct {
    double value;
    std::int32_t length;
  } cases[] = {{2, 1}, {10, 2}, {100, 3}, {9999, 4}};
  for (const auto& c : cases) {
    char buf[4];
    // Width equals the buffer size, so all four characters are written, digits first. 10 becomes
    // "10" and two blanks, and crcsup counts 2; 9999 leaves no blank and counts 4.
    bcnv(c.value, gdt::Text(buf, 4), 103, 4, 0);
    std::int32_t length = -1;
    ASSERT_EQ(crcsup(gdt::TextIn(buf, 4), 4, length, err), 0);
    EXPECT_EQ(length, c.length) << c.value;
  }
}

// --- The model state behind the services -----------------------------------------------------

TEST_F(Faces, TheFixturesBuildTemporaryFacesPointsAndConstructedElements) {
  const Id set = testing::addSet(m), permanent = face(set);
  const Id temporary = testing::addTemporaryFace(m, permanent, set);
  EXPECT_TRUE(m.find(temporary)->temporary());
  EXPECT_EQ(m.find(temporary)->type, kTypeFace);
  EXPECT_EQ(m.find(temporary)->set(), set);
  EXPECT_EQ(m.counterpart(temporary), permanent);
  // A temporary face can be made with counterpart 0; this is the form the soptpp test uses for one
  // that must be refused.
  EXPECT_EQ(m.counterpart(testing::addTemporaryFace(m, 0)), 0);

  const Id p = testing::addPoint(m, set, "P1");
  EXPECT_EQ(m.find(p)->type, model::type::kPoint);
  EXPECT_EQ(m.find(p)->subtype, 1);
  EXPECT_EQ(m.holderOfIdentifier("P1"), p);
  // An empty identifier leaves the point without one, while the rest of the point is made as
  // usual.
  EXPECT_EQ(m.identifier(testing::addPoint(m, set, "")), "");

  // Both types addConstructed supports in this test must get exactly one link of the constructed
  // class, and it must lead to a live point.
  for (std::int32_t type : {kTypeEdge, model::type::kFace}) {
    const Id c = testing::addConstructed(m, type, set);
    ASSERT_NE(c, 0) << type;
    const std::vector<model::LinkId> links = m.linksOfClass(c, gdt::rel::kLinkConstructed).vector();
    ASSERT_EQ(links.size(), 1u) << type;
    // The link holds only the target's number, so the point has to be looked up again before its
    // type can be checked.
    const model::Element* target = m.find(m.findLink(links.front())->target);
    ASSERT_NE(target, nullptr) << type;
    EXPECT_EQ(target->type, model::type::kPoint) << type;
  }
  // Taken just before the refused call: an unchanged last number shows that nothing was created,
  // not even a helper point made before the type was rejected.
  const Id last = m.lastId();
  EXPECT_EQ(testing::addConstructed(m, model::type::kPlane, set), 0);
  EXPECT_EQ(m.lastId(), last) << "nothing made for another type";
}

// Each setter refuses an element that is not live and changes nothing; erasing an element drops
// what was set on it.
TEST_F(Faces, SettersRefuseADeadElementAndErasureDropsWhatWasSet) {
  // `p` is the live partner for the setters that link two elements. It outlives all cases, so
  // anything stored on it about an erased element has to be removed with that element.
  const Id p = point(), dead = erasedElement();
  const struct {
    const char* what;
    // The first argument is the element under test, dead or live, and the second the live partner.
    // Some entries swap the two inside, to show that a dead element is refused in either position.
    std::function<bool(Id e, Id other)> set;
    // Must hold for a dead number too, so the readers behind it have to answer with a default and
    // not fail.
    std::function<bool(Id e)> isDefault;
  } cases[] = {
      {"path", [](Id e, Id) { return thisModel()->setPath(e, -6, 2); },
       [](Id e) { return thisModel()->pathCode(e) == 0 && thisModel()->faceKind(e) == 1; }},
      {"decoded kind", [](Id e, Id) { return thisModel()->setDecodedKind(e, 35); },
       [](Id e) { return thisModel()->decodedKind(e) == 0; }},
      {"low-level type", [](Id e, Id) { return thisModel()->setLowLevelType(e, 253, 51); },
       [](Id e) {
         // Only the pair that was set is ruled out, because the default is no fixed value: a live
         // element without an override gives its own type and subtype.
         return thisModel()->lowLevelType(e) != std::array<std::int32_t, 2>{253, 51};
       }},
      {"counterpart", [](Id e, Id o) { return thisModel()->setCounterpart(e, o); },
       [](Id e) { return thisModel()->counterpart(e) == 0; }},
      {"state word", [](Id e, Id) { return thisModel()->setStateWord(e, 2); },
       [](Id e) { return thisModel()->stateWord(e) == 0; }},
      {"highlight", [](Id e, Id) { return thisModel()->setHighlight(e, 1); },
       [](Id e) { return thisModel()->highlight(e) == 0; }},
      {"identifier", [](Id e, Id) { return thisModel()->setIdentifier(e, "P9"); },
       [](Id e) {
         // Both directions are checked. Once the element is gone the name must be free as well, or
         // looking up "P9" would lead to a dead element.
         return thisModel()->identifier(e).empty() && thisModel()->holderOfIdentifier("P9") == 0;
       }},
      {"relative identifier",
       [](Id e, Id o) { return thisModel()->setRelativeIdentifier(o, e, "R"); },
       [p](Id e) { return thisModel()->relativeIdentifier(p, e).empty(); }},
      {"relative identifier's base",
       [](Id e, Id o) { return thisModel()->setRelativeIdentifier(e, o, "R"); },
       [p](Id e) { return thisModel()->relativeIdentifier(e, p).empty(); }},
      {"tag", [](Id e, Id) { return thisModel()->addTag(e, "ZOR_VXNT_FR8    "); },
       [](Id e) { return thisModel()->tags(e).empty(); }},
      {"placement", [](Id e, Id o) { return thisModel()->addPlacement(e, o); },
       [](Id) { return thisModel()->placements().empty(); }},
      {"line style",
       [](Id e, Id) {
         return thisModel()->setLineStyle(e, {1, 1, 1, 1, 1, 1, 1});
       },
       [](Id e) { return thisModel()->lineStyle(e) == std::array<std::int32_t, 7>{}; }},
      {"thickness", [](Id e, Id) { return thisModel()->setThickness(e, 3); },
       [](Id e) { return thisModel()->thickness(e) == 0; }},
      {"text attribute", [](Id e, Id) { return thisModel()->setTextAttribute(e, 3); },
       [](Id e) { return thisModel()->textAttribute(e) == 0; }},
      {"graphic",
       [](Id e, Id) {
         return thisModel()->setGraphic(e, "VISUALIZATION", {1, 2});
       },
       [](Id e) { return thisModel()->graphics(e).empty(); }},
      {"edges", [](Id e, Id o) { return thisModel()->setEdges(e, {o}); },
       [](Id e) { return !thisModel()->edgesOverride(e).has_value(); }},
      {"an edge of a face", [](Id e, Id o) { return thisModel()->setEdges(o, {e}); },
       [p](Id) {
         // The list belongs to `p`, which stays alive, so after the erasure it may remain as an
         // empty list; what matters is that the erased edge is no longer in it.
         const auto edges = thisModel()->edgesOverride(p);
         return !edges || edges->empty();
       }},
      {"expandable", [](Id e, Id) { return thisModel()->setExpandable(e, false); },
       [](Id e) { return thisModel()->expandable(e); }},
      {"edge words", [](Id e, Id o) { return thisModel()->setEdgeWords(e, o, o); },
       [](Id e) {
         return thisModel()->edgeWords(e) == std::array<Id, 2>{0, 0};
       }},
  };
  for (const auto& c : cases) {
    // The dead element is tried first, and the check after it shows that the refusal stored
    // nothing under that number.
    EXPECT_FALSE(c.set(dead, p)) << c.what << " on a dead element";
    EXPECT_TRUE(c.isDefault(dead)) << c.what << " on a dead element";
    // A fresh element for each case, so a setting from an earlier one cannot hide a setter that
    // does nothing.
    const Id e = point();
    EXPECT_TRUE(c.set(e, p)) << c.what;
    // Without this check a setter that returns true but stores nothing would pass, and the test
    // after the erasure would prove nothing.
    EXPECT_FALSE(c.isDefault(e)) << c.what << " once set";
    m.erase(e);
    EXPECT_TRUE(c.isDefault(e)) << c.what << " after the erasure";
  }
}

}  // namespace
}  // namespace minihost::svc
