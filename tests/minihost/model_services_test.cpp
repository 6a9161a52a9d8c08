// Calls the host's model services directly: elements and sets, data records and marks, links,
// satellites and enumerated elements.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;

constexpr std::int32_t kTypePoint = 1;
constexpr std::int32_t kTypeSet = 1000;
// Kinds 1, 3, 4 and 20 to 23 of gmaces all make elements of this type, with the kind as subtype.
constexpr std::int32_t kTypeTolerancing = 130;
// The type of an element made by g7lscr.
constexpr std::int32_t kTypeSatellite = 151;
constexpr std::int32_t kTypeMarker = 253;
// The kind asked of gmaces for a marker. The element has type 253 and this number as its subtype,
// so kind and type differ here.
constexpr std::int32_t kKindMarker = 100;

// Makes satellites and links through the services and walks them the way a caller does, feeding
// each result back in as the previous one. Many tests compare such a walk with the identifiers
// they made, which checks both content and order.
class ModelServices : public ::testing::Test, public HostFixture {
 protected:
  // The defaults are enough where a test only needs some satellite. The kind is always 2, and the
  // name length passed is that of the whole name.
  Id satellite(Id owner, std::string_view name = "TOLERANC.SAT", std::int32_t number = 801) {
    const auto n = static_cast<std::int32_t>(name.size());
    Id s = 0;
    EXPECT_EQ(g7lscr(kModel, owner, n, gdt::TextIn(name), number, 2, s, err), 0);
    return s;
  }

  // The class may be negative, 0 or positive; the tests use -801, 0 and 801000, among others.
  model::LinkId link(Id holder, std::int32_t cls, Id target) {
    model::LinkId l = 0;
    EXPECT_EQ(gmlecr(kModel, holder, cls, target, l, err), 0);
    return l;
  }

  // A whole walk of a holder's links; the first call's 954 reads as no links.
  std::vector<model::LinkId> links(Id holder) {
    std::vector<model::LinkId> out;
    model::LinkId l = 0;
    // `l` is both the previous link and the output: 0 asks for the first link, and each later call
    // asks for the one after the link just given.
    for (std::int32_t end = 0;;) {
      // A word of its own, so the expected failure for a holder without links does not stay behind
      // in `err`.
      std::int32_t e = 0;
      // A failure is accepted with kNoLink alone and only before any link was collected; in the
      // middle of a walk it would be an error.
      if (gmlesc(kModel, holder, l, l, end, e) != 0) {
        EXPECT_EQ(e, code::kNoLink);
        EXPECT_TRUE(out.empty());
        return out;
      }
      // Tested before the push, because the call that sets the end flag gives link 0, which is no
      // entry.
      if (end != 0) return out;
      out.push_back(l);
    }
  }

  // Unlike links(), this expects 0 from every call: an owner without satellites gets the end flag
  // at once and no error code. The end flag is what ends the loop.
  std::vector<Id> satellites(Id owner) {
    std::vector<Id> out;
    Id s = 0;
    for (std::int32_t end = 0;;) {
      EXPECT_EQ(g7lsnx(kModel, owner, s, s, end, err), 0);
      if (end != 0) return out;
      out.push_back(s);
    }
  }
};

// --- Codes shared by every service ---------------------------------------------------------

TEST_F(ModelServices, EveryServiceIsProvided) {
  for (const char* name :
       {"girtps", "girele", "gidelt", "gieras", "gictem", "gictmm", "giitns", "girvis",
        "girtol", "giruni", "gmares", "gmasel", "gmdwri", "gmdrdl", "gmdrdv", "gmddel",
        "gmdrnd", "gmdrds", "gmlecr", "gmlesc", "gmlanl", "gmldel", "gmlmod", "gmalng",
        "g7lscr", "g7lsgt", "g7lsnx", "g7lsg1", "g7lsrp", "g7lsde", "gmaces", "gmaeid"})
    EXPECT_TRUE(provides(name)) << name;
}

// One call of each service that needs an element, with `e` in that place and valid others.
struct ElementUse {
  const char* service;
  // The error word is passed in, so each use can start from 0 and the code checked is the one this
  // call wrote.
  std::function<int(std::int32_t model, Id e, std::int32_t& err)> call;
};

// The outputs are static because the returned lambdas run after this function has ended, and
// static variables need no capture. Only `other` and `sat` are captured, by value. The outputs are
// scratch shared by all uses, and their contents are not checked.
std::vector<ElementUse> elementUses(Id other, Id sat) {
  static std::int32_t a, b, c, d, f, g;
  static std::int32_t ints[4];
  static double x;
  static char name[16];
  return {
      {"girtps", [](auto md, Id e, auto& er) { return girtps(md, e, a, b, c, er); }},
      {"girele", [](auto md, Id e, auto& er) { return girele(md, e, a, b, c, d, f, er); }},
      {"gidelt", [](auto md, Id e, auto& er) { return gidelt(md, e, er); }},
      {"gieras", [](auto md, Id e, auto& er) { return gieras(md, e, er); }},
      {"giitns", [](auto md, Id e, auto& er) { return giitns(md, e, 1, er); }},
      {"girvis", [](auto md, Id e, auto& er) { return girvis(md, e, a, b, c, d, f, g, er); }},
      {"gmares", [](auto md, Id e, auto& er) { return gmares(md, e, a, er); }},
      {"gmasel", [](auto md, Id e, auto& er) { return gmasel(md, e, 0, 0, 1, a, b, er); }},
      {"gmdwri",
       [](auto md, Id e, auto& er) {
         // Counts of 0 with null arrays are a valid record, so only the model or the element can
         // be the reason for a refusal.
         return gmdwri(md, e, 5, 0, nullptr, 0, nullptr, 0, nullptr, 0, {}, er);
       }},
      {"gmdrdl", [](auto md, Id e, auto& er) { return gmdrdl(md, e, 5, a, b, c, d, f, er); }},
      {"gmdrdv",
       [](auto md, Id e, auto& er) {
         // A null array is allowed and just skipped, so it cannot be what gets this call refused.
         return gmdrdv(md, e, 5, a, b, ints, c, nullptr, d, &x, f, {}, er);
       }},
      {"gmddel", [](auto md, Id e, auto& er) { return gmddel(md, e, 5, er); }},
      {"gmdrnd", [](auto md, Id e, auto& er) { return gmdrnd(md, e, a, er); }},
      {"gmdrds", [](auto md, Id e, auto& er) { return gmdrds(md, e, 4, ints, er); }},
      {"gmlecr holder",
       [other](auto md, Id e, auto& er) { return gmlecr(md, e, 0, other, a, er); }},
      {"gmlecr target",
       [other](auto md, Id e, auto& er) { return gmlecr(md, other, 0, e, a, er); }},
      {"gmlesc", [](auto md, Id e, auto& er) { return gmlesc(md, e, 0, a, b, er); }},
      {"gmlanl", [](auto md, Id e, auto& er) { return gmlanl(md, e, 1, a, b, c, er); }},
      {"gmldel", [](auto md, Id e, auto& er) { return gmldel(md, e, 1, er); }},
      {"gmlmod", [](auto md, Id e, auto& er) { return gmlmod(md, e, 1, "UPDATE  ", 0, er); }},
      {"gmalng owner",
       [other](auto md, Id e, auto& er) { return gmalng(md, e, other, "NOERASE ", 0, er); }},
      {"gmalng member",
       [other](auto md, Id e, auto& er) { return gmalng(md, other, e, "NOERASE ", 0, er); }},
      {"g7lscr", [](auto md, Id e, auto& er) { return g7lscr(md, e, 3, "SAT", 801, 2, a, er); }},
      {"g7lsgt",
       [](auto md, Id e, auto& er) { return g7lsgt(md, e, a, gdt::Text(name, 16), b, c, d, er); }},
      {"g7lsnx", [](auto md, Id e, auto& er) { return g7lsnx(md, e, 0, a, b, er); }},
      {"g7lsg1", [](auto md, Id e, auto& er) { return g7lsg1(md, e, a, er); }},
      {"g7lsrp", [](auto md, Id e, auto& er) { return g7lsrp(md, e, 2, 802, " ", er); }},
      {"g7lsde", [](auto md, Id e, auto& er) { return g7lsde(md, e, er); }},
      {"gmaces", [](auto md, Id e, auto& er) { return gmaces(md, e, 1, 0, a, b, c, er); }},
      // The satellite services on a live satellite, to reach them with a bad model.
      {"g7lsgt (model)",
       [sat](auto md, Id, auto& er) {
         return g7lsgt(md, sat, a, gdt::Text(name, 16), b, c, d, er);
       }},
  };
}

TEST_F(ModelServices, AnUnknownModelIsRefusedByEveryService) {
  // The element and the satellite are live, so nothing but the model is left to refuse.
  const Id e = element();
  const Id sat = satellite(e);
  for (const ElementUse& use : elementUses(element(), sat)) {
    std::int32_t e2 = 0;
    EXPECT_EQ(use.call(kNoModel, e, e2), 1) << use.service;
    EXPECT_EQ(e2, code::kBadModel) << use.service;
  }
  double t = 0.0;
  const std::int32_t values[] = {1};
  // The calls that need no element, and gidelt with 0, which is a valid clean-up request on a
  // known model. They do not fit ElementUse, so they are tried here.
  const std::pair<const char*, std::function<int(std::int32_t&)>> others[] = {
      {"girtol", [&](auto& er) { return girtol(kNoModel, t, t, t, t, t, er); }},
      {"giruni", [&](auto& er) { return giruni(kNoModel, t, er); }},
      {"gidelt 0", [&](auto& er) { return gidelt(kNoModel, 0, er); }},
      {"gmaeid", [&](auto& er) { return gmaeid(kNoModel, 1, values, gdt::TextIn("SING"), er); }},
  };
  for (const auto& [service, call] : others) {
    std::int32_t e2 = 0;
    EXPECT_EQ(call(e2), 1) << service;
    EXPECT_EQ(e2, code::kBadModel) << service;
  }
}

// Code 3 for element 0, an unknown and an erased element, wherever one is needed (gidelt's 0 is
// the clean-up, tested below).
TEST_F(ModelServices, AMissingElementGivesCode3FromEveryService) {
  const Id erased = erasedElement();
  // An identifier that no element has and one whose element is gone must answer alike, and so must
  // 0.
  const struct {
    const char* what;
    Id e;
  } missing[] = {{"zero", 0}, {"unknown", 4711}, {"erased", erased}};
  for (const auto& [what, e] : missing) {
    // The list is built anew with a live `other`, so where a service takes two elements only the
    // one under test is missing. No satellite is needed, as its entry is skipped.
    for (const ElementUse& use : elementUses(element(), 0)) {
      // This entry ignores `e` and calls with the satellite, so it would say nothing about a
      // missing element.
      if (std::string_view(use.service).ends_with("(model)")) continue;
      if (e == 0 && std::string_view(use.service) == "gidelt") continue;
      std::int32_t e2 = 0;
      EXPECT_EQ(use.call(kModel, e, e2), 1) << use.service << ", " << what;
      EXPECT_EQ(e2, code::kNoElement) << use.service << ", " << what;
    }
  }
}

// --- Elements ------------------------------------------------------------------------------

TEST_F(ModelServices, GirtpsGivesTypeSubtypeAndTheTemporaryFlag) {
  // Made in the model with the temporary flag already set, so girtps is checked without relying on
  // gictem or giitns.
  const Id e = m.create(kTypeTolerancing, 4, 0, true);
  std::int32_t type = 0, subtype = 0, temporary = 0;
  ASSERT_EQ(girtps(kModel, e, type, subtype, temporary, err), 0);
  EXPECT_EQ(type, kTypeTolerancing);
  EXPECT_EQ(subtype, 4);
  EXPECT_EQ(temporary, 1);
  // The same variables are used again: `temporary` still holds 1 from above, so the 0 must come
  // from this call.
  ASSERT_EQ(girtps(kModel, element(), type, subtype, temporary, err), 0);
  EXPECT_EQ(temporary, 0);
}

TEST_F(ModelServices, GireleGivesThePassiveFlagSecondAndTheWorkspaceThird) {
  const Id e = element();
  m.find(e)->passive = true;
  // All start at -1, which has every bit set, so an output that was not written cannot pass the
  // checks below.
  std::int32_t w1 = -1, passive = -1, inWorkspace = -1, w4 = -1, w5 = -1;
  ASSERT_EQ(girele(kModel, e, w1, passive, inWorkspace, w4, w5, err), 0);
  EXPECT_EQ(passive, 1);
  EXPECT_EQ(inWorkspace, 1);
  // The OR is 0 only when all three words are 0.
  EXPECT_EQ(w1 | w4 | w5, 0);
  ASSERT_EQ(girele(kModel, element(), w1, passive, inWorkspace, w4, w5, err), 0);
  EXPECT_EQ(passive, 0);
}

TEST_F(ModelServices, GirvisGivesTheShownFlagFirst) {
  const Id hidden = element();
  // Set in the model, and so different from the default that the first call reads.
  m.find(hidden)->shown = false;
  std::int32_t shown = -1, pickable = -1, colour = -1, blink = -1, thickness = -1, text = -1;
  ASSERT_EQ(girvis(kModel, element(), shown, pickable, colour, blink, thickness, text, err), 0);
  EXPECT_EQ(shown, 1);
  // One check for the five other words: a single bit in any of them makes the OR nonzero.
  EXPECT_EQ(pickable | colour | blink | thickness | text, 0);
  ASSERT_EQ(girvis(kModel, hidden, shown, pickable, colour, blink, thickness, text, err), 0);
  EXPECT_EQ(shown, 0);
}

TEST_F(ModelServices, GirtolAndGiruniGiveTheModelSettings) {
  // Five different values, so two outputs that were swapped would be noticed. Each is a power of
  // two and held exactly, and the model's settings are handed out unchanged, which lets the test
  // compare with EXPECT_EQ.
  m.tolerances = {0.5, 0.25, 0.125, 0.0625, 0.03125};
  m.unit = 25.4;
  double t[5] = {};
  ASSERT_EQ(girtol(kModel, t[0], t[1], t[2], t[3], t[4], err), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t[i], m.tolerances[static_cast<std::size_t>(i)]) << i;
  double unit = 0.0;
  ASSERT_EQ(giruni(kModel, unit, err), 0);
  EXPECT_EQ(unit, 25.4);
}

TEST_F(ModelServices, GierasAndGideltEraseAnElement) {
  // Both services have the same signature and the same effect on an existing element, so they
  // share one test through a function pointer. Each gets a new element. For element 0 they differ:
  // gidelt cleans up and gieras refuses.
  for (auto erase : {&gieras, &gidelt}) {
    const Id e = element();
    ASSERT_EQ(erase(kModel, e, err), 0);
    EXPECT_EQ(m.find(e), nullptr);
  }
}

// --- Temporary elements --------------------------------------------------------------------

TEST_F(ModelServices, GictemMakesOnlyTheNextCreatedElementTemporary) {
  // Made before gictem, so the first satellite is the next element to be created.
  const Id owner = element();
  ASSERT_EQ(gictem(err), 0);
  const Id first = satellite(owner);
  const Id second = satellite(owner);
  EXPECT_TRUE(m.find(first)->temporary());
  EXPECT_FALSE(m.find(second)->temporary());
  // The request is used up by one creation: the first satellite is counted and the second is not.
  EXPECT_EQ(host.ledger().temporaries, 1);
}

TEST_F(ModelServices, GictmmMakesEveryCreatedElementTemporaryUntilMode0) {
  // The set and the registered kinds are prepared before the mode is switched on, which keeps them
  // out of the count.
  const Id set = element(kTypeSet);
  registerKinds(err);
  ASSERT_EQ(gictmm(1, err), 0);
  const Id a = satellite(element());
  std::int32_t w1 = 0, w2 = 0;
  Id b = 0;
  // A satellite and an enumerated element are both made under the mode, so it has to hold for more
  // than one creating service.
  ASSERT_EQ(gmaces(kModel, set, 1, 0, w1, w2, b, err), 0);
  ASSERT_EQ(gictmm(0, err), 0);
  const Id c = satellite(element());
  EXPECT_TRUE(m.find(a)->temporary());
  EXPECT_TRUE(m.find(b)->temporary());
  EXPECT_FALSE(m.find(c)->temporary());
  // The two are a and b. The owner that element() made while the mode was on is not among them.
  EXPECT_EQ(host.ledger().temporaries, 2);
}

TEST_F(ModelServices, GictmmMode0AlsoEndsAPendingGictem) {
  ASSERT_EQ(gictem(err), 0);
  // Mode 0 was never preceded by mode 1 here, so what it ends is the single request of gictem.
  // Otherwise the satellite below would be temporary.
  ASSERT_EQ(gictmm(0, err), 0);
  EXPECT_FALSE(m.find(satellite(element()))->temporary());
}

// A caller passes a scratch word to keep its first code: success leaves the word alone.
TEST_F(ModelServices, GictmmWritesTheErrorWordOnlyOnFailure) {
  std::int32_t scratch = 18100;
  ASSERT_EQ(gictmm(0, scratch), 0);
  EXPECT_EQ(scratch, 18100);
  // Modes 0 and 1 are the ones accepted. The word still holds 18100 before this call, so the code
  // below was written by the failure.
  EXPECT_EQ(gictmm(2, scratch), 1);
  EXPECT_EQ(scratch, code::kBadArgument);
}

TEST_F(ModelServices, GiitnsMarksAndClearsAndTheLedgerCountsEachElementOnce) {
  const Id e = element();
  // Each flag is given twice in a row. The second 1 must not count the element again and the
  // second 0 must not take it off again, so the ledger goes 1, 1, 0, 0, 1.
  const struct {
    std::int32_t flag, temporaries;
  } steps[] = {{1, 1}, {1, 1}, {0, 0}, {0, 0}, {1, 1}};
  for (const auto& s : steps) {
    ASSERT_EQ(giitns(kModel, e, s.flag, err), 0);
    EXPECT_EQ(m.find(e)->temporary(), s.flag == 1);
    EXPECT_EQ(host.ledger().temporaries, s.temporaries);
  }
  // The last step left the element marked, so erasing it must also take it out of the ledger.
  ASSERT_EQ(gidelt(kModel, e, err), 0);
  EXPECT_EQ(host.ledger().temporaries, 0);
  // A flag other than 0 or 1 is refused even though the element exists.
  EXPECT_EQ(giitns(kModel, element(), 2, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

TEST_F(ModelServices, GideltOfElement0ErasesEveryTemporaryElement) {
  const Id kept = element();
  // One element is temporary from its creation and the other is marked afterwards. The clean-up
  // must find both, and leave the one that was never temporary.
  const Id made = m.create(kTypePoint, 0, 0, true);
  const Id marked = element();
  ASSERT_EQ(giitns(kModel, marked, 1, err), 0);
  // Both have to be counted before the clean-up, or the 0 after it would prove nothing.
  ASSERT_EQ(host.ledger().temporaries, 2);
  ASSERT_EQ(gidelt(kModel, 0, err), 0);
  EXPECT_EQ(host.ledger().temporaries, 0);
  EXPECT_NE(m.find(kept), nullptr);
  EXPECT_EQ(m.find(made), nullptr);
  EXPECT_EQ(m.find(marked), nullptr);
}

// --- Sets ----------------------------------------------------------------------------------

TEST_F(ModelServices, GmaresGivesTheOwningSetOr0) {
  const Id set = element(kTypeSet);
  const Id member = element(kTypePoint, set);
  // Starts at -1; the second call then has the set's identifier to overwrite with 0, the answer
  // for an element in no set.
  std::int32_t s = -1;
  ASSERT_EQ(gmares(kModel, member, s, err), 0);
  EXPECT_EQ(s, set);
  ASSERT_EQ(gmares(kModel, element(), s, err), 0);
  EXPECT_EQ(s, 0);
}

// A set with a point, an association, a marker, a second point and a second association.
TEST_F(ModelServices, GmaselWalksTheMembersOfAKindInCreationOrder) {
  const Id set = element(kTypeSet);
  registerKinds(err);
  std::int32_t w1 = 0, w2 = 0;
  Id association = 0, marker = 0, association2 = 0;
  const Id point = element(kTypePoint, set);
  // Kinds 20 and 3 are two different associations of the same host type, which the case for type
  // 130 below relies on.
  ASSERT_EQ(gmaces(kModel, set, 20, 0, w1, w2, association, err), 0);
  ASSERT_EQ(gmaces(kModel, set, kKindMarker, 0, w1, w2, marker, err), 0);
  const Id point2 = element(kTypePoint, set);
  ASSERT_EQ(gmaces(kModel, set, 3, 0, w1, w2, association2, err), 0);
  element();  // not in the set

  // Kind 0 gives every member. The marker kind, 100, finds the marker although its host type is
  // 253. The other numbers are compared with the host type: 130 finds both associations, whose
  // kinds are 20 and 3. The order is that of creation in each case.
  const struct {
    const char* what;
    std::int32_t kind;
    std::vector<Id> members;
  } cases[] = {
      {"all", 0, {point, association, marker, point2, association2}},
      {"markers", kKindMarker, {marker}},
      {"host type 1", kTypePoint, {point, point2}},
      {"host type 130", kTypeTolerancing, {association, association2}},
      {"none of that type", 36, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(setMembers(set, c.kind), c.members) << c.what;
  // An empty set gives an empty walk and no error, whatever was made in other sets.
  EXPECT_EQ(setMembers(element(kTypeSet), 0), std::vector<Id>{});
}

// The caller erases the element it was given and goes on from the one before.
TEST_F(ModelServices, GmaselGoesOnFromTheElementBeforeAnErasedOne) {
  const Id set = element(kTypeSet);
  const Id a = element(kTypePoint, set);
  const Id b = element(kTypePoint, set);
  const Id c = element(kTypePoint, set);
  Id e = 0;
  std::int32_t end = 0;
  // With a as the previous element the walk gives b, and a is still a member after b is erased.
  ASSERT_EQ(gmasel(kModel, set, 0, a, 1, e, end, err), 0);
  ASSERT_EQ(e, b);
  ASSERT_EQ(gieras(kModel, b, err), 0);
  // The walk goes on from a because b can no longer serve: an erased previous element is refused.
  // With b gone, the next after a is c.
  ASSERT_EQ(gmasel(kModel, set, 0, a, 1, e, end, err), 0);
  EXPECT_EQ(e, c);
  EXPECT_EQ(end, 0);
}

TEST_F(ModelServices, GmaselRefusesAPreviousOutsideTheSetAndAnotherMode) {
  const Id set = element(kTypeSet);
  // The set has a member, so a call that ignored the bad argument would find something and return
  // 0.
  element(kTypePoint, set);
  const struct {
    const char* what;
    Id previous;
    std::int32_t mode;
  } cases[] = {{"not a member", element(), 1}, {"erased", erasedElement(), 1}, {"mode 2", 0, 2}};
  for (const auto& c : cases) {
    Id e = -1;
    std::int32_t end = -1;
    EXPECT_EQ(gmasel(kModel, set, 0, c.previous, c.mode, e, end, err), 1) << c.what;
    EXPECT_EQ(err, code::kBadArgument) << c.what;
    EXPECT_EQ(e, 0) << c.what;
    // A refused call sets the end flag too, so a loop that looks at nothing else still stops.
    EXPECT_EQ(end, 1) << c.what;
  }
}

TEST_F(ModelServices, GmalngAttachesAMemberOnceUnderItsOwner) {
  const Id owner = element();
  const Id a = element();
  const Id b = element();
  // The second b returns 0 like the first but adds nothing and does not move: b stays before a.
  for (Id member : {b, a, b}) ASSERT_EQ(gmalng(kModel, owner, member, "NOERASE ", 0, err), 0);
  EXPECT_EQ(m.attachedMembers(owner), (std::vector<Id>{b, a}));  // in the order attached
  m.erase(owner);
  EXPECT_NE(m.find(a), nullptr);

  // The owner and the member are live in each case, so only the option or the flag can be refused.
  // A blank option is not taken as a default.
  const struct {
    const char* what;
    gdt::TextIn option;
    std::int32_t flag;
  } refused[] = {
      {"other option", "ERASE   ", 0}, {"blank option", "        ", 0}, {"flag 1", "NOERASE ", 1}};
  for (const auto& c : refused) {
    EXPECT_EQ(gmalng(kModel, element(), a, c.option, c.flag, err), 1) << c.what;
    EXPECT_EQ(err, code::kBadArgument) << c.what;
  }
}

// --- Data records and marks ----------------------------------------------------------------

// A record with 2 integers, 1 single real, 3 doubles and 2 texts reads back exactly, and not a
// word is written past each count.
TEST_F(ModelServices, GmdrdvCopiesExactlyTheRecordsCounts) {
  const Id e = element();
  const std::int32_t ints[] = {7, -9};
  const float r4[] = {1.5f};
  const double r8[] = {0.25, 0.5, 0.75};
  const char texts[] = "FIRST   SECOND  ";
  // The texts go in as one run of characters cut into items of eight: 16 characters make the two
  // texts.
  ASSERT_EQ(gmdwri(kModel, e, 125, 2, ints, 1, r4, 3, r8, 2, gdt::TextIn(texts, 8), err), 0);

  // Each array has more room than the record fills, and the extra room holds values that are not
  // in the record, so a copy running past its count is seen. For the integers, 2 are written and 2
  // guards stay.
  constexpr std::int32_t kGuard = 0x5A5A5A5A;
  std::int32_t outInts[2 + 2] = {0, 0, kGuard, kGuard};
  float outR4[1 + 2] = {0.0f, -1.0f, -1.0f};
  double outR8[3 + 2] = {0, 0, 0, -1.0, -1.0};
  // Two items of eight characters and a third as the guard, all filled with '#'.
  char outTexts[16 + 8];
  std::memset(outTexts, '#', sizeof outTexts);
  std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
  ASSERT_EQ(gmdrdv(kModel, e, 125, defined, nInt, outInts, nR4, outR4, nR8, outR8, nText,
                   gdt::Text(outTexts, 8), err),
            0);
  EXPECT_EQ(defined, 1);
  // The counts are compared as one list in the order integers, single reals, doubles, texts, so a
  // swapped pair is seen at once.
  EXPECT_EQ((std::vector<std::int32_t>{nInt, nR4, nR8, nText}),
            (std::vector<std::int32_t>{2, 1, 3, 2}));
  EXPECT_EQ(std::vector<std::int32_t>(outInts, outInts + 4),
            (std::vector<std::int32_t>{7, -9, kGuard, kGuard}));
  EXPECT_EQ(std::vector<float>(outR4, outR4 + 3), (std::vector<float>{1.5f, -1.0f, -1.0f}));
  EXPECT_EQ(std::vector<double>(outR8, outR8 + 5),
            (std::vector<double>{0.25, 0.5, 0.75, -1.0, -1.0}));
  // Trailing blanks of a text belong to its eight characters and come back with it.
  EXPECT_EQ(std::string_view(outTexts, sizeof outTexts), "FIRST   SECOND  ########");
}

TEST_F(ModelServices, GmdwriReplacesARecordWhole) {
  const Id e = element();
  const std::int32_t ints[] = {1, 2, 3};
  const double r8[] = {4.0};
  ASSERT_EQ(gmdwri(kModel, e, 99, 3, ints, 0, nullptr, 1, r8, 0, {}, err), 0);
  const std::int32_t one[] = {10};
  // The second write has fewer integers and no doubles. Had it been merged into the first,
  // integers 2 and 3 or the double 4.0 would still be there.
  ASSERT_EQ(gmdwri(kModel, e, 99, 1, one, 0, nullptr, 0, nullptr, 0, {}, err), 0);
  std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
  ASSERT_EQ(gmdrdl(kModel, e, 99, defined, nInt, nR4, nR8, nText, err), 0);
  // The counts have to be those of the second write alone: one integer and nothing else, down from
  // three integers and a double.
  EXPECT_EQ((std::vector<std::int32_t>{defined, nInt, nR4, nR8, nText}),
            (std::vector<std::int32_t>{1, 1, 0, 0, 0}));
  EXPECT_EQ(m.record(e, 99)->ints, std::vector<std::int32_t>{10});
}

// Counts 0 with no arrays at all make a flag: the mark of that number.
TEST_F(ModelServices, ARecordWithAllCountsZeroIsTheMark) {
  const Id e = element();
  ASSERT_EQ(gmdwri(kModel, e, 106, 0, nullptr, 0, nullptr, 0, nullptr, 0, {}, err), 0);
  EXPECT_TRUE(m.hasMark(e, 106));
}

TEST_F(ModelServices, AMarkReadsAsADefinedRecordWithAllCountsZero) {
  const Id e = element();
  // Set in the model and read through the service, the opposite direction of the test above.
  // Together they show that a mark and an empty record are one thing.
  m.setMark(e, 108);
  // The counts start at -1 and `defined` at 0, so each has to be written to reach the expected
  // list.
  std::int32_t defined = 0, nInt = -1, nR4 = -1, nR8 = -1, nText = -1;
  ASSERT_EQ(gmdrdl(kModel, e, 108, defined, nInt, nR4, nR8, nText, err), 0);
  EXPECT_EQ((std::vector<std::int32_t>{defined, nInt, nR4, nR8, nText}),
            (std::vector<std::int32_t>{1, 0, 0, 0, 0}));
}

TEST_F(ModelServices, AnAbsentRecordReadsUndefinedWithoutError) {
  const Id e = element();
  std::int32_t defined = -1, nInt = -1, nR4 = -1, nR8 = -1, nText = -1;
  // The status is 0 for an absent record as well, so a caller must look at `defined`. A mark has
  // the same zero counts but is defined.
  ASSERT_EQ(gmdrdl(kModel, e, 92, defined, nInt, nR4, nR8, nText, err), 0);
  EXPECT_EQ((std::vector<std::int32_t>{defined, nInt, nR4, nR8, nText}),
            (std::vector<std::int32_t>{0, 0, 0, 0, 0}));
  // Holds a value of its own, to show that reading an absent record leaves the caller's array
  // alone.
  std::int32_t ints[1] = {-5};
  ASSERT_EQ(gmdrdv(kModel, e, 92, defined, nInt, ints, nR4, nullptr, nR8, nullptr, nText, {}, err),
            0);
  EXPECT_EQ(defined, 0);
  EXPECT_EQ(ints[0], -5);
  EXPECT_EQ(err, 0);
}

TEST_F(ModelServices, GmddelRemovesTheMarkTooAndAnAbsentRecordGives1726) {
  const Id e = element();
  m.setMark(e, 125);
  // The mark was set in the model and not written as a record, and gmddel still takes it away.
  ASSERT_EQ(gmddel(kModel, e, 125, err), 0);
  EXPECT_FALSE(m.hasMark(e, 125));
  // The same call again now finds nothing, and unlike reading, deleting an absent record is an
  // error.
  EXPECT_EQ(gmddel(kModel, e, 125, err), 1);
  EXPECT_EQ(err, code::kNoRecord);
}

// The caller that wants only the counts, or only some arrays, passes null for the others.
TEST_F(ModelServices, GmdrdvSkipsANullArrayAndStillGivesItsCount) {
  const Id e = element();
  const std::int32_t ints[] = {1, 2};
  const double r8[] = {3.0, 4.0};
  const char texts[] = "ABCDEFGH";
  ASSERT_EQ(gmdwri(kModel, e, 254, 2, ints, 0, nullptr, 2, r8, 1, gdt::TextIn(texts, 8), err), 0);
  double outR8[2] = {};
  std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
  // The integers and the texts have null arrays but counts of 2 and 1 in the record. Those counts
  // must still come back, and the doubles after the skipped integers must still be copied.
  ASSERT_EQ(gmdrdv(kModel, e, 254, defined, nInt, nullptr, nR4, nullptr, nR8, outR8, nText,
                   gdt::Text(nullptr, 8), err),
            0);
  EXPECT_EQ((std::vector<std::int32_t>{defined, nInt, nR8, nText}),
            (std::vector<std::int32_t>{1, 2, 2, 1}));
  EXPECT_EQ(outR8[1], 4.0);
}

TEST_F(ModelServices, GmdwriRefusesWhatItCannotReadWithinItsCounts) {
  const Id e = element();
  const std::int32_t ints[] = {1};
  const char texts[] = "ABCDEFGHIJKLMNOP";
  // Each case breaks one rule: a count above 0 needs an array, a count may not be negative, and
  // text items must be eight characters long, so both 16 and 4 are refused.
  const struct {
    const char* what;
    std::int32_t nInt;
    const std::int32_t* ints;
    std::int32_t nText;
    gdt::TextIn texts;
  } cases[] = {
      {"null integers with a count", 1, nullptr, 0, {}},
      {"negative count", -1, ints, 0, {}},
      {"null texts with a count", 0, nullptr, 1, gdt::TextIn(nullptr, 8)},
      {"texts of item length 16", 0, nullptr, 1, gdt::TextIn(texts, 16)},
      {"texts of item length 4", 0, nullptr, 2, gdt::TextIn(texts, 4)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gmdwri(kModel, e, 7, c.nInt, c.ints, 0, nullptr, 0, nullptr, c.nText, c.texts, err),
              1)
        << c.what;
    EXPECT_EQ(err, code::kBadArgument) << c.what;
    // All cases use the same element and record number, so a record stored by a refused call would
    // be found here, even a partial one.
    EXPECT_EQ(m.record(e, 7), nullptr) << c.what;
  }
}

TEST_F(ModelServices, GmdrdvRefusesTextsOfAnotherItemLengthBeforeWritingAnything) {
  const Id e = element();
  const std::int32_t ints[] = {1};
  const char texts[] = "ABCDEFGH";
  ASSERT_EQ(gmdwri(kModel, e, 401, 1, ints, 0, nullptr, 0, nullptr, 1, gdt::TextIn(texts, 8), err),
            0);
  std::int32_t outInts[1] = {-1};
  char out[16];
  std::memset(out, '#', sizeof out);
  std::int32_t defined = -1, nInt = -1, nR4 = -1, nR8 = -1, nText = -1;
  // The integer array is good and only the text items, 16 long, are wrong. The lengths must
  // therefore be checked before the integers are copied, or outInts[0] would already be 1.
  EXPECT_EQ(gmdrdv(kModel, e, 401, defined, nInt, outInts, nR4, nullptr, nR8, nullptr, nText,
                   gdt::Text(out, 16), err),
            1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(outInts[0], -1);
  EXPECT_EQ(std::string_view(out, 16), std::string(16, '#'));
}

// Under a SatelliteNumber the caller's arrays are the stored ToleranceRecord's: a record beyond
// that room is refused, nothing written; another number's record comes whole.
TEST_F(ModelServices, GmdrdvReadsAToleranceRecordOnlyWithinItsRoom) {
  // One stored record, the number it is stored under and whether gmdrdv must refuse it.
  struct Case {
    const char* what;
    std::int32_t number;
    model::DataRecord stored;
    bool refused;
  };
  const std::array<char, 8> text{'A', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  // The first case fills the room exactly: 5 integers, 3 doubles, 24 texts and no single real.
  // Each refused case goes one over in one kind, such as 6 integers or 25 texts. The last case
  // holds the same six integers as a refused one but under 125, so the record number decides
  // whether the limit applies.
  const Case cases[] = {
      {"five integers, three reals, 24 texts",
       1401,
       {{1, 2, 3, 4, 5}, {}, {0.1, 0.2, 0.3}, std::vector<std::array<char, 8>>(24, text)},
       false},
      {"six integers", 1401, {{1, 2, 3, 4, 5, 6}, {}, {}, {}}, true},
      {"a single-precision real", 1201, {{1}, {0.5f}, {}, {}}, true},
      {"four reals", 1601, {{1}, {}, {1, 2, 3, 4}, {}}, true},
      {"25 texts", 1001, {{}, {}, {}, std::vector<std::array<char, 8>>(25, text)}, true},
      {"six integers in a datum target's slot", 1062, {{1, 2, 3, 4, 5, 6}, {}, {}, {}}, true},
      {"six integers under another number", 125, {{1, 2, 3, 4, 5, 6}, {}, {}, {}}, false},
  };
  for (const Case& c : cases) {
    const Id e = element();
    // Stored directly in the model, so the test does not depend on what gmdwri would accept.
    m.writeRecord(e, c.number, c.stored);
    // Exactly the room of a stored ToleranceRecord, or the record's own size when larger.
    std::vector<std::int32_t> ints(c.refused ? 5 : std::max<std::size_t>(5, c.stored.ints.size()),
                                   -1);
    // No accepted case has a single real or more than three doubles, so these arrays need no
    // larger size the way the integers do.
    std::array<float, 1> r4{-1};
    std::array<double, 3> r8{-1, -1, -1};
    // Room for 24 texts of eight characters, 192 in all, which the first case fills completely.
    std::vector<char> texts(8 * 24, '#');
    std::int32_t defined = -1, nInt = -1, nR4 = -1, nR8 = -1, nText = -1;
    const int r = gmdrdv(kModel, e, c.number, defined, nInt, ints.data(), nR4, r4.data(), nR8,
                         r8.data(), nText, gdt::Text(texts.data(), 8), err);
    EXPECT_EQ(r, c.refused ? 1 : 0) << c.what;
    // For an accepted record the count of integers is compared. With 125 it is 6, one more than
    // the limit that held for the other numbers.
    if (!c.refused) {
      EXPECT_EQ(nInt, static_cast<std::int32_t>(c.stored.ints.size())) << c.what;
      continue;
    }
    EXPECT_EQ(err, code::kRecordTooLarge) << c.what;
    // All five words must still be -1: the size is checked for the whole record before any part is
    // copied.
    EXPECT_EQ(ints, std::vector<std::int32_t>(5, -1)) << c.what;
    EXPECT_EQ(r4[0], -1) << c.what;
    EXPECT_EQ(r8[0], -1) << c.what;
    EXPECT_EQ(texts[0], '#') << c.what;
  }
}

// Numbers in increasing order, marks included; the room given is filled and never passed.
TEST_F(ModelServices, GmdrdsListsTheRecordNumbersWithinTheRoomGiven) {
  const Id e = element();
  m.setMark(e, 125);
  const std::int32_t one[] = {1};
  ASSERT_EQ(gmdwri(kModel, e, 99, 1, one, 0, nullptr, 0, nullptr, 0, {}, err), 0);
  // The numbers were given in the order 125, 99, 2, so the sorted list below cannot come from the
  // order of writing.
  m.setMark(e, 2);
  std::int32_t count = 0;
  ASSERT_EQ(gmdrnd(kModel, e, count, err), 0);
  EXPECT_EQ(count, 3);

  // A negative guard, which is neither a record number used here nor the 0 that fills unused room.
  const std::int32_t g = -7;
  const struct {
    const char* what;
    std::int32_t room;
    // With room 5 and three records, the two words left over are set to 0. With room 2 the list is
    // cut after 99 and the call still succeeds, so a caller needs the count of gmdrnd to know
    // whether it has them all.
    std::vector<std::int32_t> words;  // room words, then a guard
  } cases[] = {
      {"exact", 3, {2, 99, 125, g}},
      {"more room", 5, {2, 99, 125, 0, 0, g}},
      {"less room", 2, {2, 99, g}},
      {"no room", 0, {g}},
  };
  for (const auto& c : cases) {
    // Starts with the guard in every word and is one longer than the room, so the last word shows
    // a write past the end.
    std::vector<std::int32_t> words(c.words.size(), g);
    ASSERT_EQ(gmdrds(kModel, e, c.room, words.data(), err), 0) << c.what;
    EXPECT_EQ(words, c.words) << c.what;
  }
  // A negative room is an error, while a room of 0 is accepted and writes nothing.
  EXPECT_EQ(gmdrds(kModel, e, -1, nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

// --- Links ---------------------------------------------------------------------------------

TEST_F(ModelServices, GmlescFails954OnlyOnTheFirstCallForAnElementWithoutLinks) {
  const Id bare = element();
  // Both outputs start at -1, so the 0 and the end flag must have been written by the failing
  // call.
  model::LinkId l = -1;
  std::int32_t end = -1;
  EXPECT_EQ(gmlesc(kModel, bare, 0, l, end, err), 1);
  EXPECT_EQ(err, code::kNoLink);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(end, 1);

  // An element whose links were all deleted holds none again.
  const Id holder = element();
  const model::LinkId only = link(holder, 0, element());
  ASSERT_EQ(gmldel(kModel, holder, only, err), 0);
  // Cleared, so that the code checked below comes from this call and not from the first half of
  // the test.
  err = 0;
  EXPECT_EQ(gmlesc(kModel, holder, 0, l, end, err), 1);
  EXPECT_EQ(err, code::kNoLink);
}

TEST_F(ModelServices, GmlescEndsAWalkOverLinksWithTheEndFlag) {
  const Id holder = element();
  const model::LinkId only = link(holder, 0, element());
  model::LinkId l = 0;
  std::int32_t end = -1;
  ASSERT_EQ(gmlesc(kModel, holder, 0, l, end, err), 0);
  EXPECT_EQ(l, only);
  EXPECT_EQ(end, 0);
  // After the last link the call succeeds with link 0 and the end flag. That is how a finished
  // walk differs from a holder with no links, where the first call fails.
  ASSERT_EQ(gmlesc(kModel, holder, only, l, end, err), 0);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(err, 0);
}

// Links of several classes in creation order, also after one in the middle goes; each holder
// walks its own.
TEST_F(ModelServices, LinksAreWalkedInCreationOrder) {
  const Id holder = element();
  const Id other = element();
  const Id t = element();
  const model::LinkId a = link(holder, -801, t);
  // Made between two links of the first holder, so that holder's walk has to pass over it.
  const model::LinkId x = link(other, 0, t);
  const model::LinkId b = link(holder, 0, t);
  const model::LinkId c = link(holder, 801000, t);
  const model::LinkId d = link(holder, 115, other);
  EXPECT_EQ(links(holder), (std::vector<model::LinkId>{a, b, c, d}));
  // b is in the middle, and the walk must go from a straight to c.
  ASSERT_EQ(gmldel(kModel, holder, b, err), 0);
  EXPECT_EQ(links(holder), (std::vector<model::LinkId>{a, c, d}));
  EXPECT_EQ(links(other), std::vector<model::LinkId>{x});
}

TEST_F(ModelServices, ALinkOfAnotherHolderOrAGoneLinkIsABadArgument) {
  const Id holder = element();
  const Id other = element();
  const model::LinkId mine = link(holder, 0, other);
  // A link that exists but belongs to the other element, and below it one that the holder had and
  // lost. With 4711, a number no link has, these are the three ways to be wrong.
  const model::LinkId foreign = link(other, 0, holder);
  const model::LinkId gone = link(holder, 1, other);
  ASSERT_EQ(gmldel(kModel, holder, gone, err), 0);
  std::int32_t a = 0, b = 0, c = 0;
  // Each service gets the right holder, so the link is the one argument that can be refused, and
  // with kBadArgument, not kNoLink.
  const std::pair<const char*, std::function<int(model::LinkId, std::int32_t&)>> uses[] = {
      {"gmlesc", [&](model::LinkId l, auto& er) { return gmlesc(kModel, holder, l, a, b, er); }},
      {"gmlanl", [&](model::LinkId l, auto& er) { return gmlanl(kModel, holder, l, a, b, c, er); }},
      {"gmldel", [&](model::LinkId l, auto& er) { return gmldel(kModel, holder, l, er); }},
      {"gmlmod",
       [&](model::LinkId l, auto& er) { return gmlmod(kModel, holder, l, "UPDATE  ", 0, er); }},
  };
  for (const auto& [service, call] : uses)
    for (model::LinkId l : {foreign, gone, 4711}) {
      std::int32_t e = 0;
      EXPECT_EQ(call(l, e), 1) << service << " link " << l;
      EXPECT_EQ(e, code::kBadArgument) << service << " link " << l;
    }
  // The refused gmldel and gmlmod calls have left the holder with just its own link.
  EXPECT_EQ(links(holder), std::vector<model::LinkId>{mine});
}

TEST_F(ModelServices, GmlanlGivesClassTargetAndThePendingState) {
  const Id holder = element();
  const Id target = element();
  const model::LinkId l = link(holder, -802, target);
  // Class and target are checked on every read and only the state is returned, so the test also
  // shows that a change of state leaves the other two alone.
  const auto read = [&] {
    std::int32_t cls = 0, t = 0, state = -1;
    EXPECT_EQ(gmlanl(kModel, holder, l, cls, t, state, err), 0);
    EXPECT_EQ(cls, -802);
    EXPECT_EQ(t, target);
    return state;
  };
  EXPECT_EQ(read(), 0);
  m.setLinkStateWord(l, 2);  // target to be refreshed
  EXPECT_EQ(read(), 2);
  // Given without padding here, while other tests pass "UPDATE  ". Both must be understood, and
  // the link keeps the word padded to eight characters, as the last line shows.
  ASSERT_EQ(gmlmod(kModel, holder, l, gdt::TextIn(std::string_view("UPDATE")), 0, err), 0);
  EXPECT_EQ(read(), 0);  // followed: nothing pending
  EXPECT_EQ(std::string_view(m.findLink(l)->state, 8), "UPDATE  ");
}

// One store with the sibling's links: marking a link followed clears what its readers see pending.
TEST_F(ModelServices, GmlmodUpdateClearsThePendingStateOfTheSiblingsReaders) {
  const Id holder = element();
  const model::LinkId l = link(holder, 0, element());
  m.setLinkStateWord(l, 2);
  // Another accepted word, which must not clear the pending state. Only UPDATE does, so the 2
  // survives this call and is gone after the next.
  ASSERT_EQ(gmlmod(kModel, holder, l, "DESYNC  ", 0, err), 0);
  EXPECT_EQ(m.linkStateWord(l), 2);
  ASSERT_EQ(gmlmod(kModel, holder, l, "UPDATE  ", 0, err), 0);
  EXPECT_EQ(m.linkStateWord(l), 0);
}

TEST_F(ModelServices, ALinkWhoseTargetIsErasedStaysWithTarget0) {
  const Id holder = element();
  const Id target = element();
  const model::LinkId l = link(holder, 102, target);
  ASSERT_EQ(gieras(kModel, target, err), 0);
  EXPECT_EQ(links(holder), std::vector<model::LinkId>{l});
  std::int32_t cls = 0, t = -1, state = 0;
  // The link must still be readable with its class, or a holder could not tell what it has lost;
  // only the target becomes 0.
  ASSERT_EQ(gmlanl(kModel, holder, l, cls, t, state, err), 0);
  EXPECT_EQ(cls, 102);
  EXPECT_EQ(t, 0);
}

TEST_F(ModelServices, GmlmodRepointsTheLinkWithJelref) {
  const Id holder = element();
  const Id old = element();
  const Id fresh = element();
  const model::LinkId l = link(holder, 0, old);
  // The value after the word is the new target. The same place holds the new class for INFUSR and
  // is 0 for UPDATE.
  ASSERT_EQ(gmlmod(kModel, holder, l, "JELREF  ", fresh, err), 0);
  std::int32_t cls = 0, t = 0, state = 0;
  ASSERT_EQ(gmlanl(kModel, holder, l, cls, t, state, err), 0);
  EXPECT_EQ(t, fresh);
  // Erasing the old target leaves the link alone; erasing the new one clears it.
  ASSERT_EQ(gieras(kModel, old, err), 0);
  ASSERT_EQ(gmlanl(kModel, holder, l, cls, t, state, err), 0);
  EXPECT_EQ(t, fresh);
  ASSERT_EQ(gieras(kModel, fresh, err), 0);
  ASSERT_EQ(gmlanl(kModel, holder, l, cls, t, state, err), 0);
  EXPECT_EQ(t, 0);
}

TEST_F(ModelServices, GmlmodGivesTheLinkANewClassWithInfusr) {
  const Id holder = element();
  const Id target = element();
  const model::LinkId l = link(holder, 801000, target);
  ASSERT_EQ(gmlmod(kModel, holder, l, "INFUSR  ", 805000, err), 0);
  std::int32_t cls = 0, t = 0, state = 0;
  ASSERT_EQ(gmlanl(kModel, holder, l, cls, t, state, err), 0);
  EXPECT_EQ(cls, 805000);
  EXPECT_EQ(t, target);
  // Looks the link up under the new class, so the change has to reach the search by class as well
  // as the fields that gmlanl reads.
  EXPECT_EQ(m.linksOfClass(holder, 805000, 0, 5), std::vector<model::LinkId>{l});
}

TEST_F(ModelServices, GmlmodRefusesAnUnknownWordAndARepointToNoElement) {
  const Id holder = element();
  const Id target = element();
  const model::LinkId l = link(holder, 0, target);
  // An unknown word is a bad argument. JELREF is a known word, so with no live element as its
  // value the code is about the element.
  const struct {
    const char* what;
    gdt::TextIn word;
    std::int32_t value, err;
  } cases[] = {
      {"unknown word", "NOERASE ", 0, code::kBadArgument},
      {"blank word", "        ", 0, code::kBadArgument},
      {"JELREF to 0", "JELREF  ", 0, code::kNoElement},
      {"JELREF to an erased element", "JELREF  ", erasedElement(), code::kNoElement},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gmlmod(kModel, holder, l, c.word, c.value, err), 1) << c.what;
    EXPECT_EQ(err, c.err) << c.what;
  }
  // After four refused calls the link still has its first target. In particular, JELREF to 0 is no
  // way to clear a link.
  EXPECT_EQ(m.findLink(l)->target, target);
}

// --- Satellites ----------------------------------------------------------------------------

// Satellites and a foreign application block on one owner come in creation order.
TEST_F(ModelServices, G7lsnxWalksEveryApplicationElementOfTheOwnerInCreationOrder) {
  const Id owner = element();
  const Id other = element();
  const Id s1 = satellite(owner, "TOLERANC.SAT", 801);
  // Has another name, number and kind than a satellite made here, and comes between two of them,
  // so a walk that filtered on any of these would leave it out.
  const Id foreign = m.createApplication(owner, "WELDING.BLK", 7, 5);
  satellite(other);
  const Id s2 = satellite(owner, "TOLERANC.SAT", 802);
  EXPECT_EQ(satellites(owner), (std::vector<Id>{s1, foreign, s2}));
  // g7lsde also deletes this foreign element, and the walk closes over the gap.
  ASSERT_EQ(g7lsde(kModel, foreign, err), 0);
  EXPECT_EQ(satellites(owner), (std::vector<Id>{s1, s2}));
}

TEST_F(ModelServices, G7lsnxGivesTheEndFlagForAnOwnerWithoutSatellites) {
  Id s = -1;
  std::int32_t end = 0;
  // Success with the end flag at once. The first gmlesc call for an element without links fails
  // instead, so the two walks need different handling.
  ASSERT_EQ(g7lsnx(kModel, element(), 0, s, end, err), 0);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(err, 0);
}

TEST_F(ModelServices, G7lsnxRefusesAPreviousThatIsNotOneOfTheOwners) {
  const Id owner = element();
  const Id other = element();
  // The owner has a satellite, so a walk that ignored the bad previous element and started over
  // would return 0.
  satellite(owner);
  // A satellite of another owner, an element that is no satellite and an erased one. All three
  // give the same code, also the erased one, since it is the previous element and not the owner.
  for (Id previous : {satellite(other), element(), erasedElement()}) {
    Id s = -1;
    std::int32_t end = 0;
    EXPECT_EQ(g7lsnx(kModel, owner, previous, s, end, err), 1) << previous;
    EXPECT_EQ(err, code::kBadArgument) << previous;
    EXPECT_EQ(end, 1);
  }
}

TEST_F(ModelServices, G7lsgtReadsTheHeaderBlankPaddedIntoTheDeclaredLength) {
  const Id owner = element();
  const Id s = satellite(owner, "TOLERANC.SAT", 1005);
  // The four characters after the declared 254 are the guard against padding too far.
  char name[254 + 4];
  std::memset(name, '#', sizeof name);
  std::int32_t length = 0, number = 0, kind = 0, o = 0;
  ASSERT_EQ(g7lsgt(kModel, s, length, gdt::Text(name, 254), number, kind, o, err), 0);
  EXPECT_EQ(length, 12);
  // The name has 12 characters and is followed by 242 blanks, which makes the 254 of the declared
  // length.
  EXPECT_EQ(std::string_view(name, 254), "TOLERANC.SAT" + std::string(242, ' '));
  EXPECT_EQ(std::string_view(name + 254, 4), "####");
  EXPECT_EQ(number, 1005);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(o, owner);

  char shortName[8 + 1];
  std::memset(shortName, '#', sizeof shortName);
  // The room is shorter than the name: the first eight characters are given, the ninth is left
  // alone and the call still succeeds.
  ASSERT_EQ(g7lsgt(kModel, s, length, gdt::Text(shortName, 8), number, kind, o, err), 0);
  EXPECT_EQ(std::string_view(shortName, 9), "TOLERANC#");
  // The length is that of the stored name and not of the part that was copied, so 12 against a
  // room of 8 tells the caller that the name was cut.
  EXPECT_EQ(length, 12);
}

TEST_F(ModelServices, G7lsgtReadsAForeignApplicationElementButNoOtherType) {
  const Id owner = element();
  const Id foreign = m.createApplication(owner, "XX", 3, 9);
  gdt::Text16 name;
  std::int32_t length = 0, number = 0, kind = 0, o = 0;
  ASSERT_EQ(g7lsgt(kModel, foreign, length, name, number, kind, o, err), 0);
  EXPECT_EQ(name.trimmed(), "XX");
  // The last two numbers given to createApplication come back as number 3 and kind 9, together
  // with the length of "XX" and the owner.
  EXPECT_EQ((std::vector<std::int32_t>{length, number, kind, o}),
            (std::vector<std::int32_t>{2, 3, 9, owner}));
  // The owner exists but is no application element, so the code is about the argument and not
  // about a missing element.
  EXPECT_EQ(g7lsgt(kModel, owner, length, name, number, kind, o, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

TEST_F(ModelServices, G7lscrTakesTheFirstNameLengthCharacters) {
  const Id owner = element();
  const std::string longName(300, 'N');
  // The length must be from 1 to 254 and no more than the text holds. 255 is refused although 300
  // characters are there, and 13 is refused because the text has 12. Characters after the length
  // are dropped, so "XYZ" is not stored.
  const struct {
    const char* what;
    std::int32_t nameLength;
    gdt::TextIn name;
    std::int32_t status;
    std::string stored;
  } cases[] = {
      {"part of the text", 12, "TOLERANC.SATXYZ", 0, "TOLERANC.SAT"},
      {"one character", 1, "T", 0, "T"},
      {"254 characters", 254, gdt::TextIn(longName), 0, std::string(254, 'N')},
      {"length 0", 0, "TOLERANC.SAT", 1, ""},
      {"length 255", 255, gdt::TextIn(longName), 1, ""},
      {"longer than the text", 13, "TOLERANC.SAT", 1, ""},
  };
  for (const auto& c : cases) {
    Id s = -1;
    std::int32_t e = 0;
    EXPECT_EQ(g7lscr(kModel, owner, c.nameLength, c.name, 801, 2, s, e), c.status) << c.what;
    // On success the name and type are read from the model; on failure the output must have been
    // set from -1 to 0.
    if (c.status == 0) {
      EXPECT_EQ(m.find(s)->application()->name, c.stored) << c.what;
      EXPECT_EQ(m.find(s)->type, kTypeSatellite) << c.what;
    } else {
      EXPECT_EQ(e, code::kBadArgument) << c.what;
      EXPECT_EQ(s, 0) << c.what;
    }
  }
}

TEST_F(ModelServices, G7lsrpRenumbersAndRenames) {
  const Id owner = element();
  const Id s = satellite(owner, "TOLERANC.SAT", 801);
  // Mode 2 takes the number from the value and does not use the text: a blank is passed and the
  // name stays.
  ASSERT_EQ(g7lsrp(kModel, s, 2, 1061, " ", err), 0);
  EXPECT_EQ(m.find(s)->application()->number, 1061);
  gdt::FixedText<254> name("TOLERANC.SAT");
  // Mode 1 takes the name from the text. The value, here the satellite itself, must not become the
  // number, which is still 1061 at the end.
  ASSERT_EQ(g7lsrp(kModel, s, 1, s, name, err), 0);
  EXPECT_EQ(m.find(s)->application()->name, "TOLERANC.SAT");
  ASSERT_EQ(g7lsrp(kModel, s, 1, s, "OTHER.SAT   ", err), 0);
  // Trailing blanks are cut before the name is stored, as they were for the name padded to 254
  // above.
  EXPECT_EQ(m.find(s)->application()->name, "OTHER.SAT");
  EXPECT_EQ(m.find(s)->application()->number, 1061);

  // Mode 3 is unknown, and in mode 1 a text of blanks alone would leave no name.
  const std::pair<std::int32_t, gdt::TextIn> refused[] = {{3, gdt::TextIn("X")},
                                                          {1, gdt::TextIn("   ")}};
  for (const auto& [mode, text] : refused) {
    EXPECT_EQ(g7lsrp(kModel, s, mode, 5, text, err), 1) << mode;
    EXPECT_EQ(err, code::kBadArgument) << mode;
  }
}

TEST_F(ModelServices, G7lsg1GivesTheOwnerAndG7lsdeDeletes) {
  const Id owner = element();
  const Id s = satellite(owner);
  Id o = 0;
  ASSERT_EQ(g7lsg1(kModel, s, o, err), 0);
  EXPECT_EQ(o, owner);
  ASSERT_EQ(g7lsde(kModel, s, err), 0);
  // The satellite is gone, so this is a missing element. The owner below is live but of the wrong
  // type, which gives the other code.
  EXPECT_EQ(g7lsg1(kModel, s, o, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(satellites(owner), std::vector<Id>{});
  // g7lsde deletes application elements only.
  EXPECT_EQ(g7lsde(kModel, owner, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_NE(m.find(owner), nullptr);
}

TEST_F(ModelServices, ErasingAnOwnerTakesItsSatellites) {
  const Id owner = element();
  const Id s = satellite(owner);
  ASSERT_EQ(gieras(kModel, owner, err), 0);
  std::int32_t type = 0, subtype = 0, temporary = 0;
  // Asked through girtps, which reads an element of any type, so kNoElement means that the
  // satellite itself is gone and not that its type was refused.
  EXPECT_EQ(girtps(kModel, s, type, subtype, temporary, err), 1);
  EXPECT_EQ(err, code::kNoElement);
}

// --- Enumerated elements -------------------------------------------------------------------

TEST_F(ModelServices, GmacesWaitsForTheKindToBeRegistered) {
  const Id set = element(kTypeSet);
  std::int32_t w1 = -1, w2 = -1;
  Id e = -1;
  // The same call is made again after registering. The set and the arguments stay the same, so
  // registration is what makes the difference.
  EXPECT_EQ(gmaces(kModel, set, 1, 0, w1, w2, e, err), 1);
  EXPECT_EQ(err, code::kNotRegistered);
  EXPECT_EQ(e, 0);
  const std::int32_t value[] = {1};
  // One value with one name of four characters; the model then keeps the name under that value.
  ASSERT_EQ(gmaeid(kModel, 1, value, gdt::TextIn("SING"), err), 0);
  EXPECT_EQ(m.enumerations.at(1), "SING");
  ASSERT_EQ(gmaces(kModel, set, 1, 0, w1, w2, e, err), 0);
  EXPECT_GT(e, 0);
  EXPECT_EQ(w1 | w2, 0);
}

TEST_F(ModelServices, GmacesMakesEachRegisteredKindInTheSet) {
  const Id set = element(kTypeSet);
  registerKinds(err);
  // Each element gets the kind as its subtype, also the marker: kind 100 gives type 253 and
  // subtype 100.
  const struct {
    std::int32_t kind, type, subtype;
  } cases[] = {{1, kTypeTolerancing, 1},   {3, kTypeTolerancing, 3},
               {4, kTypeTolerancing, 4},   {20, kTypeTolerancing, 20},
               {21, kTypeTolerancing, 21}, {22, kTypeTolerancing, 22},
               {23, kTypeTolerancing, 23}, {kKindMarker, kTypeMarker, kKindMarker}};
  for (const auto& c : cases) {
    std::int32_t w1 = -1, w2 = -1;
    Id e = 0;
    ASSERT_EQ(gmaces(kModel, set, c.kind, 0, w1, w2, e, err), 0) << c.kind;
    std::int32_t type = 0, subtype = 0, temporary = -1, s = 0;
    ASSERT_EQ(girtps(kModel, e, type, subtype, temporary, err), 0);
    EXPECT_EQ(type, c.type) << c.kind;
    EXPECT_EQ(subtype, c.subtype) << c.kind;
    EXPECT_EQ(temporary, 0) << c.kind;
    // The set passed to gmaces must be the owning set that gmares reports, so no second call is
    // needed to put the element into it.
    ASSERT_EQ(gmares(kModel, e, s, err), 0);
    EXPECT_EQ(s, set) << c.kind;
  }
}

TEST_F(ModelServices, GmacesAndGmaeidRefuseBadArguments) {
  const Id set = element(kTypeSet);
  const std::int32_t values[] = {7, 1};
  // The names are one run of characters cut every four: "ODD " belongs to value 7 and "SING" to
  // value 1. The blank at the end of "ODD " is kept.
  ASSERT_EQ(gmaeid(kModel, 2, values, gdt::TextIn("ODD SING", 4), err), 0);
  EXPECT_EQ(m.enumerations.at(7), "ODD ");
  EXPECT_EQ(m.enumerations.at(1), "SING");
  std::int32_t w1 = 0, w2 = 0;
  Id e = 0;
  // Kind 7 was registered just above, so this is not kNotRegistered: a registered name does not
  // mean that the host can make the kind.
  EXPECT_EQ(gmaces(kModel, set, 7, 0, w1, w2, e, err), 1) << "a kind the host does not make";
  EXPECT_EQ(err, code::kBadArgument);
  // Kind 1 is registered and can be made, which leaves the flag as the reason.
  EXPECT_EQ(gmaces(kModel, set, 1, 1, w1, w2, e, err), 1) << "flag 1";
  EXPECT_EQ(err, code::kBadArgument);

  // The same rules as for the texts of gmdwri, but with names of four characters, so an item of
  // eight is refused here. Null values or names are refused when the count is 1.
  const struct {
    const char* what;
    std::int32_t n;
    const std::int32_t* values;
    gdt::TextIn names;
  } refused[] = {
      {"negative count", -1, values, "SING"},
      {"names of item length 8", 1, values, "SING    "},
      {"null values", 1, nullptr, "SING"},
      {"null names", 1, values, gdt::TextIn(nullptr, 4)},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(gmaeid(kModel, c.n, c.values, c.names, err), 1) << c.what;
    EXPECT_EQ(err, code::kBadArgument) << c.what;
  }
}

}  // namespace
}  // namespace minihost::svc
