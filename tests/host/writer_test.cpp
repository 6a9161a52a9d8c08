// The tolerance writer and the rewrite of a tolerance's values, called by name through the
// binder.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/writer_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;

// A definition in input form.
struct Def {
  std::int32_t type = 2, subtype = 1;
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::vector<std::string> texts;
};

struct Result {
  int status = -1;
  std::int32_t err = -1, satellite = -1, created = -1;
};

enum class Entry { Wts, Wdt, Wbt, Wat, Wmt };
constexpr std::int32_t kFromDef = -1000;  // the integer count of the definition

class Writer : public BoxPartTest {
 protected:
  std::string packed(const Def& d) {
    std::string s;
    for (const std::string& t : d.texts) s += (t + "        ").substr(0, 8);
    if (s.empty()) s = "        ";
    return s;
  }
  Result write(Entry e, Id owner, const Def& d, Id partner = 0, std::int32_t nInt = kFromDef) {
    Result r;
    const std::string s = packed(d);
    const TextIn strs{s.data(), 8};
    std::array<std::int32_t, 8> ints{};
    std::array<double, 4> reals{};
    for (std::size_t i = 0; i < d.ints.size() && i < ints.size(); ++i) ints[i] = d.ints[i];
    for (std::size_t i = 0; i < d.reals.size() && i < reals.size(); ++i) reals[i] = d.reals[i];
    const std::int32_t ni = nInt != kFromDef ? nInt : static_cast<std::int32_t>(d.ints.size());
    const std::int32_t nr = static_cast<std::int32_t>(d.reals.size());
    const std::int32_t ns = static_cast<std::int32_t>(d.texts.size());
    switch (e) {
      case Entry::Wts:
        r.status = module().call<exp::GT3WTS>(kModel, owner, d.type, d.subtype, ni, ints.data(), nr,
                                              reals.data(), ns, strs, r.satellite, r.err);
        break;
      case Entry::Wdt:
        r.status =
            module().call<exp::GT3WDT>(kModel, owner, partner, d.type, d.subtype, ni, ints.data(),
                                       nr, reals.data(), ns, strs, r.satellite, r.err);
        break;
      case Entry::Wbt:
        r.status =
            module().call<exp::GT3WBT>(kModel, owner, partner, d.type, d.subtype, ni, ints.data(),
                                       nr, reals.data(), ns, strs, r.satellite, r.created, r.err);
        break;
      case Entry::Wat:
        r.status =
            module().call<exp::GT3WAT>(kModel, owner, d.type, d.subtype, ni, ints.data(), nr,
                                       reals.data(), ns, strs, r.satellite, r.created, r.err);
        break;
      case Entry::Wmt:
        r.status =
            module().call<exp::GT3WMT>(kModel, owner, d.type, d.subtype, ni, ints.data(), nr,
                                       reals.data(), ns, strs, r.satellite, r.created, r.err);
        break;
    }
    return r;
  }
  std::int32_t numberOf(Id satellite) {
    const auto* e = m().find(satellite);
    return e && e->application() ? e->application()->number : 0;
  }
  const minihost::model::OwnerCounters& counters(Id owner) {
    return m().find(owner)->sibling().counters;
  }
  // A write that took `number` or, for 0, was refused with 18125 leaving the model as marked.
  void expectNumbered(const Result& r, std::int32_t number) {
    if (number == 0) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, 18125);
      expectModelUnchanged();
      return;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(numberOf(r.satellite), number);
  }
  // A fresh SING owner over the box's bottom face with a class word.
  Id singOwner(std::int32_t classWord) {
    return fx::addOwner(m(), gdt::kind::kSing, {part.bottom}, 0, classWord);
  }
};

const Def kType4{4, 1, {0}, {0.1}, {}};
const Def kSize{3, 1, {0}, {0.1, 0.2}, {}};

// Numbers by type, subtype and owner condition, from an owner that holds nothing.
TEST_F(Writer, NumbersByTypeSubtypeAndOwnerCondition) {
  struct Case {
    const char* what;
    std::int32_t classWord;
    std::int32_t kind;
    Def def;
    std::int32_t number;  // 0: refused with `code`
    std::int32_t code;
  };
  const std::vector<Case> cases = {
      {"type 2", 0, gdt::kind::kSing, {2, 1, {0}, {0.05}, {}}, 1201, 0},
      {"type 3", 0, gdt::kind::kSing, kSize, 1401, 0},
      {"type 4", 0, gdt::kind::kSing, kType4, 1601, 0},
      {"type 6", 0, gdt::kind::kSing, {6, 0, {}, {}, {}}, 801, 0},
      {"datum 1, plain owner", 0, gdt::kind::kSing, {1, 1, {}, {}, {"A"}}, 1001, 0},
      {"datum 1, SING class 6", 6, gdt::kind::kSing, {1, 1, {}, {}, {"A"}}, 0, 18123},
      {"datum 11, SING class 6", 6, gdt::kind::kSing, {1, 11, {}, {}, {"A"}}, 1001, 0},
      {"datum 12, SING class -7", -7, gdt::kind::kSing, {1, 12, {}, {}, {"A"}}, 1061, 0},
      {"datum 13, SING class 7", 7, gdt::kind::kSing, {1, 13, {}, {}, {"A"}}, 1121, 0},
      {"datum 11, PATT class 6", 6, gdt::kind::kPatt, {1, 11, {}, {}, {"A"}}, 0, 18123},
      {"datum 2, SING class 6", 6, gdt::kind::kSing, {1, 2, {}, {}, {}}, 1181, 0},
      {"datum 2, plain owner", 0, gdt::kind::kSing, {1, 2, {}, {}, {}}, 1001, 0},
      {"type 7", 0, gdt::kind::kSing, {7, 1, {}, {}, {}}, 0, 18100},
  };
  for (const Case& c : cases) {
    const Id owner = fx::addOwner(m(), c.kind, {part.bottom}, 0, c.classWord);
    markModel();
    const Result r = write(Entry::Wmt, owner, c.def);
    if (c.number != 0) {
      ASSERT_EQ(r.status, 0) << c.what << " " << r.err;
      EXPECT_EQ(numberOf(r.satellite), c.number) << c.what;
      EXPECT_EQ(counters(owner).counts[0], 1) << c.what;
      EXPECT_EQ(counters(owner).counts[static_cast<std::size_t>(c.def.type)], 1) << c.what;
    } else {
      EXPECT_EQ(r.status, 1) << c.what;
      EXPECT_EQ(r.err, c.code) << c.what;
      EXPECT_EQ(r.satellite, 0) << c.what;
      expectModelUnchanged(c.what);
      if (c.code == 18123) {
        EXPECT_EQ(ec().ints[0], c.def.type) << c.what;
        EXPECT_EQ(ec().ints[1], c.def.subtype) << c.what;
      }
    }
  }
}

// Each further record of a type takes the next number; the 21st is refused and changes nothing.
TEST_F(Writer, TheTwentyFirstRecordOfATypeIsRefused) {
  const Id owner = singOwner(0);
  for (std::int32_t k = 0; k < kMaxRecordsOfAType; ++k) {
    const Result r = write(Entry::Wmt, owner, kType4);
    ASSERT_EQ(r.status, 0) << k;
    EXPECT_EQ(numberOf(r.satellite), kBaseType4 + kNumberStep * k);
  }
  markModel();
  const Result r = write(Entry::Wmt, owner, kType4);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, 18125);
  expectModelUnchanged("21st");
  EXPECT_EQ(counters(owner).counts[4], 20);
}

// When the counters' number is taken (by a record an erase left behind, its gap not closed),
// the record takes the first number of its type that no satellite of the owner holds; only with
// all 20 taken is it refused.
TEST_F(Writer, NumbersInTheGapsOfTheNumbering) {
  struct Case {
    const char* what;
    Def def;
    std::vector<std::int32_t> taken;  // the c of the numbers base + 10c the owner's satellites hold
    std::int32_t counted;             // counts(type) as the owner keeps them
    std::int32_t number;              // 0: refused with 18125
  };
  const Def type2{2, 1, {0}, {0.05}, {}}, type6{6, 0, {}, {}, {}};
  std::vector<std::int32_t> all(kMaxRecordsOfAType);
  for (std::int32_t c = 0; c < kMaxRecordsOfAType; ++c) all[static_cast<std::size_t>(c)] = c;
  const std::vector<Case> cases = {
      {"no gap", type2, {0, 1}, 2, 1221},
      {"the second one erased", type2, {0, 2}, 2, 1211},
      {"the first one erased", kType4, {1, 2}, 2, 1601},
      {"two erased", kType4, {0, 3, 4}, 3, 1611},
      {"the second one erased, type 6", type6, {0, 2, 3}, 3, 811},
      {"all twenty taken, nineteen counted", type2, all, 19, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id owner = singOwner(0);
    const auto type = static_cast<std::size_t>(c.def.type);
    for (std::int32_t k : c.taken) fx::addSatellite(m(), owner, gdt::numberOf(c.def.type, k));
    auto& counts = m().find(owner)->sibling().counters.counts;
    counts[type] = c.counted;
    counts[0] = c.counted;
    markModel();
    const Result r = write(Entry::Wmt, owner, c.def);
    expectNumbered(r, c.number);
    if (c.number == 0 || r.status != 0) continue;
    EXPECT_EQ(counters(owner).counts[type], c.counted + 1);
    if (c.def.type != 6) {
      EXPECT_NE(m().record(owner, c.number), nullptr);
    }
  }
}

// Two datums of different subtypes on an owner without the condition both want 1001: the
// second one is refused, the first one stays as it was.
TEST_F(Writer, ASecondDatumOnTheSameNumberIsRefused) {
  const Id owner = singOwner(0);
  ASSERT_EQ(write(Entry::Wmt, owner, {1, 1, {}, {}, {"A"}}).status, 0);
  markModel();
  const Result r = write(Entry::Wmt, owner, {1, 2, {}, {}, {}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, 18125);
  expectModelUnchanged();
}

// Counts beyond the record's buffers are refused before anything is read.
TEST_F(Writer, CountsBeyondTheBuffersAreRefused) {
  const Id owner = singOwner(0);
  markModel();
  struct Case {
    std::int32_t nInt;
    Def def;
  };
  const std::vector<Case> cases = {
      {7, kType4}, {-1, kType4}, {0, {4, 1, {}, {0.1, 0.2, 0.3, 0.4}, {}}}};
  for (const Case& c : cases) {
    const Result r = write(Entry::Wmt, owner, c.def, 0, c.nInt);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, 18151);
    EXPECT_EQ(log().last("asftier")->message.substr(0, 22), "INVALID ARGUMENT VALUE");
  }
  const std::array<std::int32_t, 8> ints{};
  const std::string none(8 * 25, ' ');
  std::int32_t err = -1;
  EXPECT_EQ(module().call<exp::GT3MTS>(kModel, tolerance, 1, ints.data(), 0, nullptr, 25,
                                       TextIn{none.data(), 8}, err),
            1);
  EXPECT_EQ(err, 18151);
  expectModelUnchanged();
}

// The counters, the record under the number, the satellite; an empty stored form writes no
// record; GT3WDT writes an empty record and links the partner 88 towards the satellite, 89 back.
TEST_F(Writer, CountersRecordsSatellitesAndPartnerLinks) {
  const Id owner = singOwner(0);
  const Result a = write(Entry::Wmt, owner, kType4);
  ASSERT_EQ(a.status, 0);
  EXPECT_NE(m().record(owner, 1601), nullptr);
  EXPECT_EQ(m().find(a.satellite)->application()->owner(), owner);
  EXPECT_EQ(m().find(a.satellite)->application()->name.substr(0, 12), "TOLERANC.SAT");
  EXPECT_EQ(a.created, 0);  // GT3WMT leaves it 0
  const Result datum2 = write(Entry::Wmt, owner, {1, 2, {}, {}, {}});
  ASSERT_EQ(datum2.status, 0);
  EXPECT_EQ(m().record(owner, 1001), nullptr);

  const Id partner = part.top;
  const Result d = write(Entry::Wdt, owner, kType4, partner);
  ASSERT_EQ(d.status, 0) << d.err;
  EXPECT_EQ(numberOf(d.satellite), 1611);
  const auto* rec = m().record(owner, 1611);
  ASSERT_NE(rec, nullptr);
  EXPECT_TRUE(rec->isFlag());
  ASSERT_EQ(m().linksOfClass(partner, rel::kLinkPartnerToSatellite).size(), 1u);
  EXPECT_EQ(m().findLink(m().linksOfClass(partner, 88)[0])->target, d.satellite);
  ASSERT_EQ(m().linksOfClass(d.satellite, rel::kLinkSatelliteToPartner).size(), 1u);
  EXPECT_EQ(m().findLink(m().linksOfClass(d.satellite, 89)[0])->target, partner);
  EXPECT_EQ(counters(owner).counts[0], 3);
  EXPECT_EQ(counters(owner).counts[4], 2);
}

// The second form of the counters (a negative class word with detail word 1) is read and
// written back with its values.
TEST_F(Writer, TheSecondFormOfTheCountersKeepsItsValues) {
  const Id owner = singOwner(-2);
  auto& c = m().find(owner)->sibling().counters;
  c.detail[0] = 1;
  c.values = {2.5};
  ASSERT_EQ(write(Entry::Wmt, owner, kType4).status, 0);
  EXPECT_EQ(counters(owner).counts[4], 1);
  EXPECT_EQ(counters(owner).values, std::vector<double>{2.5});
  EXPECT_EQ(counters(owner).classWord, -2);
}

// GT3WAT and GT3WBT reuse a type-3 satellite carrying their mark (108, 109) of the same type and
// subtype and, for subtype 1, with as many integers stored as the definition stores (the values
// are not compared), also when the type-3 numbers have a gap.
TEST_F(Writer, ReuseThroughTheMarkedSatellite) {
  struct Case {
    const char* what;
    Entry entry;
    bool diameter;  // an owner whose size is a diameter: a second integer 1 is stored
    Def first, second;
    bool reused;
  };
  const Def modifierAndZero{3, 1, {3, 0}, {0.1, 0.2}, {}};  // the 0 is not stored
  const std::vector<Case> cases = {
      {"the same definition", Entry::Wat, false, kSize, kSize, true},
      {"(modifier, 0) twice", Entry::Wat, false, modifierAndZero, modifierAndZero, true},
      {"(modifier, 0) twice, paired", Entry::Wbt, false, modifierAndZero, modifierAndZero, true},
      {"other values, one integer stored each", Entry::Wat, false, kSize, modifierAndZero, true},
      {"a second integer stored", Entry::Wat, true, kSize, {3, 1, {3, 1}, {0.1, 0.2}, {}}, false},
      {"another subtype", Entry::Wat, false, kSize, {3, 2, {0}, {0.1, 0.2}, {}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id owner = singOwner(0);
    if (c.diameter) {
      ASSERT_TRUE(m().setClassification(owner, {3, 1, 0, 330, 0, 1}));
    }
    const Result first = write(c.entry, owner, c.first, part.top);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.created, 1);
    const std::int32_t mark = c.entry == Entry::Wat ? rel::kMarkReusableAt : rel::kMarkReusableBt;
    EXPECT_TRUE(m().hasMark(first.satellite, mark));
    const Result again = write(c.entry, owner, c.second, part.top);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.created, c.reused ? 0 : 1);
    EXPECT_EQ(again.satellite == first.satellite, c.reused);
    EXPECT_EQ(counters(owner).counts[3], c.reused ? 1 : 2);
  }

  // A gap: the marked satellite is 1411 while the counts say one type-3 record.
  const Id gapped = singOwner(0);
  const Id s = fx::addSatellite(m(), gapped, 1411);
  fx::writeStored(m(), gapped, 1411, {1, 0}, {0.1, 0.2}, {});
  m().setMark(s, rel::kMarkReusableAt);
  const Result found = write(Entry::Wat, gapped, kSize);
  ASSERT_EQ(found.status, 0);
  EXPECT_EQ(found.created, 0);
  EXPECT_EQ(found.satellite, s);
}

// GT3MTS on a non-satellite fails with 18103; on a tolerance it rewrites the record.
TEST_F(Writer, RewriteOfATolerance) {
  std::int32_t err = -1;
  const std::array<std::int32_t, 1> ints{0};
  const std::array<double, 1> reals{0.2};
  const std::string none = "        ";
  EXPECT_EQ(module().call<exp::GT3MTS>(kModel, part.owner, 1, ints.data(), 1, reals.data(), 0,
                                       TextIn{none.data(), 8}, err),
            1);
  EXPECT_EQ(err, 18103);
  const auto before = *m().record(part.owner, 1201);
  ASSERT_EQ(module().call<exp::GT3MTS>(kModel, tolerance, 1, ints.data(), 1, reals.data(), 0,
                                       TextIn{none.data(), 8}, err),
            0)
      << err;
  EXPECT_NE(*m().record(part.owner, 1201), before);
  EXPECT_EQ(m().record(part.owner, 1201)->r8, std::vector<double>{0.2});
  // A record larger than any stored form is not read over: refused, left as it is.
  fx::writeStored(m(), part.owner, 1201, {1, 2, 3, 4, 5, 6}, {0.1}, {});
  markModel();
  EXPECT_EQ(module().call<exp::GT3MTS>(kModel, tolerance, 1, ints.data(), 1, reals.data(), 0,
                                       TextIn{none.data(), 8}, err),
            1);
  EXPECT_EQ(err, 18100);
  expectModelUnchanged();
}

// GT3WTS records the model's leader offset as data record 1 of the new satellite when the
// satellite asks for one (one 64-bit real, nothing else); without the flag, and in the other
// modes, there is no record 1.
TEST_F(Writer, TheLeaderOffsetOfANewSatellite) {
  struct Case {
    const char* what;
    Entry entry;
    std::int32_t flag;
    bool recorded;
  };
  const std::vector<Case> cases = {
      {"GT3WTS asked", Entry::Wts, 1, true},
      {"GT3WTS asked with another flag", Entry::Wts, 3, true},
      {"GT3WTS not asked", Entry::Wts, 0, false},
      {"GT3WMT asked", Entry::Wmt, 1, false},
      {"GT3WAT asked", Entry::Wat, 1, false},
  };
  for (const Case& c : cases) {
    const Id owner = singOwner(0);
    ASSERT_TRUE(fx::askLeaderOffset(m(), owner, c.flag, 2.5));
    const Result r = write(c.entry, owner, c.entry == Entry::Wat ? kSize : kType4);
    ASSERT_EQ(r.status, 0) << c.what << " " << r.err;
    const auto* rec = m().record(r.satellite, rel::kRecordLeaderOffset);
    if (!c.recorded) {
      EXPECT_EQ(rec, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(rec, nullptr) << c.what;
    EXPECT_EQ(rec->r8, std::vector<double>{2.5}) << c.what;
    EXPECT_TRUE(rec->ints.empty() && rec->r4.empty() && rec->texts.empty()) << c.what;
  }
}

// Datum targets: numbered after the targets of their subtype, tied to the owner under N x 1000,
// marked 113 and attached with "NOERASE "; without an element a placeholder point at the origin
// stays as the target, not attached.
TEST_F(Writer, DatumTargets) {
  const Id owner = singOwner(0);
  std::vector<Id> targets;
  for (std::int32_t k = 0; k < 3; ++k) {
    const Id face = part.faces[static_cast<std::size_t>(k)];
    const Result r = write(Entry::Wts, owner, {1, 112, {face, 0}, {}, {}});
    ASSERT_EQ(r.status, 0) << k << " " << r.err;
    EXPECT_EQ(numberOf(r.satellite), 1062 + k);
    const auto links = m().linksOfClass(owner, rel::targetGeometry(1062 + k));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(m().findLink(links[0])->target, face);
    EXPECT_TRUE(m().hasMark(face, rel::kMarkDatumTarget));
    EXPECT_TRUE(m().isAttached(owner, face));
    EXPECT_EQ(m().record(owner, 1062 + k), nullptr);  // no sizes: no record
  }
  const Result p = write(Entry::Wts, owner, {1, 113, {0, 0}, {}, {}});
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(numberOf(p.satellite), 1122);
  const auto links = m().linksOfClass(owner, rel::targetGeometry(1122));
  ASSERT_EQ(links.size(), 1u);
  const Id point = m().findLink(links[0])->target;
  ASSERT_NE(point, 0);
  EXPECT_EQ(m().find(point)->type, 1);
  EXPECT_TRUE(m().hasMark(point, rel::kMarkDatumTarget));
  EXPECT_FALSE(m().isAttached(owner, point));
  // Targets on faces (host type 36) need level 7.
  EXPECT_EQ(m().find(owner)->sibling().versionLevel, 7);
}

// GT3WBT twice with the same definition and partner: the second call reuses the satellite
// marked 109 and adds the links 109 again; the counters do not grow.
TEST_F(Writer, PairedSizeToleranceReusedWithItsLinks) {
  const Id owner = singOwner(0);
  const Id partner = part.top;
  const Result a = write(Entry::Wbt, owner, kSize, partner);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.created, 1);
  EXPECT_TRUE(m().hasMark(a.satellite, rel::kMarkReusableBt));
  const Result b = write(Entry::Wbt, owner, kSize, partner);
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(b.created, 0);
  EXPECT_EQ(b.satellite, a.satellite);
  EXPECT_EQ(m().linksOfClass(partner, rel::kLinkReusableBt).size(), 2u);
  EXPECT_EQ(m().linksOfClass(a.satellite, rel::kLinkReusableBt).size(), 2u);
  EXPECT_EQ(counters(owner).counts[3], 1);
  EXPECT_EQ(m().find(owner)->sibling().versionLevel, 6);
}

// GT3MTS on a datum target whose element changes: the owner's link re-pointed, mark 113 moved,
// the LinkArray entry replaced, the new element flagged. An unchanged element only rewrites.
TEST_F(Writer, RewriteOfADatumTargetRepointsIt) {
  const Id owner = singOwner(0);
  const Id oldFace = part.faces[0], newFace = part.faces[1];
  const Result r = write(Entry::Wts, owner, {1, 111, {oldFace, 0}, {}, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string none = "        ";
  std::array<std::int32_t, 2> ints{oldFace, 0};
  std::int32_t err = -1;
  markModel();
  ASSERT_EQ(module().call<exp::GT3MTS>(kModel, r.satellite, 2, ints.data(), 0, nullptr, 0,
                                       TextIn{none.data(), 8}, err),
            0)
      << err;
  EXPECT_TRUE(m().hasMark(oldFace, rel::kMarkDatumTarget));
  ints[0] = newFace;
  ASSERT_EQ(module().call<exp::GT3MTS>(kModel, r.satellite, 2, ints.data(), 0, nullptr, 0,
                                       TextIn{none.data(), 8}, err),
            0)
      << err;
  const auto links = m().linksOfClass(owner, rel::targetGeometry(1002));
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(m().findLink(links[0])->target, newFace);
  EXPECT_TRUE(m().hasMark(newFace, rel::kMarkDatumTarget));
  EXPECT_FALSE(m().hasMark(oldFace, rel::kMarkDatumTarget));
  EXPECT_TRUE(m().isAttached(owner, newFace));
  EXPECT_FALSE(m().isAttached(owner, oldFace));
  EXPECT_EQ(m().changeFlags(newFace), std::vector<std::int32_t>{0});
}

// GT3MTS and the owner's LinkArray: the old element's entry takes the new one, or goes when the
// new one is passive; an old element without an entry (the placeholder point) or a passive one
// leaves the new one attached with "NOERASE ", unless the new one is passive.
TEST_F(Writer, RewriteOfADatumTargetAndTheLinkArray) {
  struct Case {
    const char* what;
    bool oldPoint;  // the target was created without an element
    bool oldPassive, newPassive;
    bool newAttached;
    std::int32_t entries;  // the owner's LinkArray after the call
  };
  const std::vector<Case> cases = {
      {"attached old, new", false, false, false, true, 1},
      {"attached old, passive new", false, false, true, false, 0},
      {"placeholder old, new", true, false, false, true, 1},
      {"placeholder old, passive new", true, false, true, false, 0},
      {"passive old, new", false, true, false, true, 2},
  };
  const std::string none = "        ";
  for (const Case& c : cases) {
    const Id owner = singOwner(0);
    const Id oldFace = m().create(36, 1), newFace = m().create(36, 1);
    const Result r = write(Entry::Wts, owner, {1, 111, {c.oldPoint ? 0 : oldFace, 0}, {}, {}});
    ASSERT_EQ(r.status, 0) << c.what << " " << r.err;
    const Id old = m().findLink(m().linksOfClass(owner, rel::targetGeometry(1002))[0])->target;
    ASSERT_EQ(m().isAttached(owner, old), !c.oldPoint) << c.what;
    m().find(old)->passive = c.oldPassive;
    m().find(newFace)->passive = c.newPassive;
    const std::array<std::int32_t, 2> ints{newFace, 0};
    std::int32_t err = -1;
    ASSERT_EQ(module().call<exp::GT3MTS>(kModel, r.satellite, 2, ints.data(), 0, nullptr, 0,
                                         TextIn{none.data(), 8}, err),
              0)
        << c.what << " " << err;
    EXPECT_EQ(m().isAttached(owner, newFace), c.newAttached) << c.what;
    EXPECT_EQ(m().isAttached(owner, old), c.oldPassive) << c.what;
    EXPECT_EQ(m().linkArraySize(owner), c.entries) << c.what;
  }
}

// The old element keeps mark 113 while a target of another owner still points at it, in the
// current workspace or in another one.
TEST_F(Writer, RewriteKeepsTheMarkOfAnElementAnotherOwnerTargets) {
  for (const bool elsewhere : {false, true}) {
    SCOPED_TRACE(elsewhere ? "other owner in another workspace" : "in the current workspace");
    const Id owner = singOwner(0), other = singOwner(0);
    if (elsewhere) {
      ASSERT_TRUE(m().placeInWorkspace(other, m().openWorkspace()));
    }
    const std::size_t k = elsewhere ? 2 : 0;  // faces of their own for each case
    const Id shared = part.faces[k], newFace = part.faces[k + 1];
    const Result r = write(Entry::Wts, owner, {1, 111, {shared, 0}, {}, {}});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(write(Entry::Wts, other, {1, 112, {shared, 0}, {}, {}}).status, 0);
    const std::string none = "        ";
    const std::array<std::int32_t, 2> ints{newFace, 0};
    std::int32_t err = -1;
    ASSERT_EQ(module().call<exp::GT3MTS>(kModel, r.satellite, 2, ints.data(), 0, nullptr, 0,
                                         TextIn{none.data(), 8}, err),
              0)
        << err;
    EXPECT_TRUE(m().hasMark(newFace, rel::kMarkDatumTarget));
    EXPECT_TRUE(m().hasMark(shared, rel::kMarkDatumTarget));
  }
}

// GT3MTS stamps the level the new values need only over a lower one: a higher level stays.
TEST_F(Writer, RewriteKeepsAHigherLevel) {
  const std::array<std::int32_t, 1> ints{0};
  const std::array<double, 3> reals{0.1, 0.2, 0.3};  // a type-2 tolerance with three reals: 6
  const std::string none = "        ";
  // The owner's level before the call and after it.
  const std::vector<std::array<std::int32_t, 2>> levels = {{1, 6}, {6, 6}, {7, 7}};
  for (const auto& [before, after] : levels) {
    m().find(part.owner)->sibling().versionLevel = before;
    std::int32_t err = -1;
    ASSERT_EQ(module().call<exp::GT3MTS>(kModel, tolerance, 1, ints.data(), 3, reals.data(), 0,
                                         TextIn{none.data(), 8}, err),
              0)
        << err;
    EXPECT_EQ(m().find(part.owner)->sibling().versionLevel, after) << before;
  }
}

// The 51st target of a subtype has no slot: refused with 18125, nothing written.
TEST_F(Writer, NoFreeTargetSlot) {
  const Id owner = singOwner(0);
  for (std::int32_t j = 1; j <= kMaxTargets; ++j)
    ASSERT_NE(fx::addDatumTarget(m(), owner, 112, j, part.top, {}), 0);
  markModel();
  const Result r = write(Entry::Wts, owner, {1, 112, {part.bottom, 0}, {}, {}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, 18125);
  expectModelUnchanged();
}

// GT3WBT on a TTRS owner of relation 220: each SING element of its PointedSet whose first
// element is a plane that a record points to gets mark 109; the others do not.
TEST_F(Writer, PairedSizeToleranceMarksTheTtrsElements) {
  const Id plane = m().create(4, 1);
  const Id otherPlane = m().create(4, 1);
  const Id onPlane = fx::addOwner(m(), gdt::kind::kSing, {plane});
  const Id onFace = fx::addOwner(m(), gdt::kind::kSing, {part.bottom});
  const Id ttrs = fx::addOwner(m(), gdt::kind::kTtrs, {onPlane, onFace, otherPlane});
  m().find(ttrs)->sibling().counters.relation = 220;
  const Result r = write(Entry::Wbt, ttrs, kSize, part.top);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(m().hasMark(onPlane, rel::kMarkReusableBt));
  EXPECT_FALSE(m().hasMark(onFace, rel::kMarkReusableBt));
  EXPECT_FALSE(m().hasMark(otherPlane, rel::kMarkReusableBt));

  const Id other = fx::addOwner(m(), gdt::kind::kTtrs, {onPlane, onFace});
  m().find(other)->sibling().counters.relation = 221;
  const Id fresh = fx::addOwner(m(), gdt::kind::kSing, {m().create(4, 1)});
  m().removeRecord(onPlane, rel::kMarkReusableBt);
  ASSERT_EQ(write(Entry::Wbt, other, kSize, part.top).status, 0);
  EXPECT_FALSE(m().hasMark(onPlane, rel::kMarkReusableBt));
  EXPECT_FALSE(m().hasMark(fresh, rel::kMarkReusableBt));
}

// A failed rewrite of a datum target whose element changes leaves the model as it was: links,
// marks, LinkArray and record.
TEST_F(Writer, FaultSweepOfTheRewriteOfADatumTarget) {
  const Id owner = singOwner(0);
  const Id oldFace = part.faces[0], newFace = part.faces[1];
  const Result r = write(Entry::Wts, owner, {1, 111, {oldFace, 0}, {0.5}, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string none = "        ";
  const auto rewrite = [&](Id to, std::int32_t& e) {
    const std::array<std::int32_t, 2> ints{to, 1};
    const std::array<double, 1> reals{0.7};
    return module().call<exp::GT3MTS>(kModel, r.satellite, 2, ints.data(), 1, reals.data(), 0,
                                      TextIn{none.data(), 8}, e);
  };
  sweepFaults(host(), {.routine = "gt3mts",
                       .call = [&](std::int32_t& e) { return rewrite(newFace, e); },
                       .check =
                           [](const FaultPoint& p, int status, std::int32_t e) {
                             // The display representation of the new element may fail.
                             if (status == 0) return;
                             EXPECT_TRUE(e == 18100 || e == 18103) << p << " " << e;
                           },
                       .reset =
                           [&] {
                             std::int32_t e = 0;
                             ASSERT_EQ(rewrite(oldFace, e), 0) << e;
                           },
                       .writes = true,
                       .ignoreTags = true,
                       .afterWork = true});
}

// A datum target takes the slot after the last target of its subtype found: after a gap that
// is past the targets, not in the gap; with slot 50 taken there is none.
TEST_F(Writer, TargetNumbersAfterAGap) {
  struct Case {
    std::int32_t subtype;
    std::vector<std::int32_t> slots;
    std::int32_t number;  // 0: refused with 18125
  };
  const std::vector<Case> cases = {
      {111, {}, 1002},  {111, {1, 2, 3}, 1005}, {111, {1, 2, 4}, 1006}, {111, {2}, 1004},
      {112, {}, 1062},  {112, {1, 2, 3}, 1065}, {112, {1, 2, 4}, 1066}, {112, {1, 3}, 1065},
      {113, {2}, 1124}, {113, {50}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.subtype << " after " << c.slots.size() << " targets");
    const Id owner = singOwner(0);
    for (std::int32_t j : c.slots)
      ASSERT_NE(fx::addDatumTarget(m(), owner, c.subtype, j, part.top, {}), 0);
    markModel();
    const Result r = write(Entry::Wts, owner, {1, c.subtype, {part.bottom, 0}, {}, {}});
    expectNumbered(r, c.number);
    if (c.number == 0 || r.status != 0) continue;
    EXPECT_EQ(m().linksOfClass(owner, rel::targetGeometry(c.number)).size(), 1u);
  }
}

// GT3WBT marks the owner 109 when all its records are size tolerances marked for reuse and no
// more tolerance satellites concern it than it has records.
TEST_F(Writer, PairedSizeToleranceMarksItsOwner) {
  struct Case {
    const char* what;
    Entry before;  // a first write on the owner (Wts: none)
    Def def;
    bool marked;
  };
  const std::vector<Case> cases = {
      {"only reusable size tolerances", Entry::Wts, {}, true},
      {"a type-4 record too", Entry::Wmt, kType4, false},
      {"an unmarked size tolerance", Entry::Wmt, kSize, false},
      {"a size tolerance marked 108", Entry::Wat, kSize, true},
  };
  for (const Case& c : cases) {
    const Id owner = singOwner(0);
    if (c.before != Entry::Wts) {
      ASSERT_EQ(write(c.before, owner, c.def).status, 0) << c.what;
    }
    const Result r = write(Entry::Wbt, owner, kSize, part.top);
    ASSERT_EQ(r.status, 0) << c.what << " " << r.err;
    EXPECT_EQ(m().hasMark(owner, rel::kMarkReusableBt), c.marked) << c.what;
  }
}

// The VersionLevel rules: the level stamped from a level read, only upward.
TEST_F(Writer, VersionLevelRules) {
  struct Case {
    const char* what;
    Entry entry;
    Def def;
    std::int32_t levelBefore;
    std::int32_t levelAfter;
    std::int32_t kind = gdt::kind::kSing;
    std::int32_t classWord = 0;
    std::int32_t detail = 0;
  };
  const Id line = m().create(2, 1), type20 = m().create(20, 1), face6 = m().create(6, 1);
  const std::vector<Case> cases = {
      {"type 2 ints(1) 11 from 3", Entry::Wmt, {2, 1, {11}, {0.05}, {}}, 3, 7},
      {"type 2 ints(1) 11 at 7", Entry::Wmt, {2, 1, {11}, {0.05}, {}}, 7, 7},
      {"type 2 three reals", Entry::Wmt, {2, 1, {0}, {0.05, 0.1, 0.2}, {}}, 1, 6},
      {"type 5", Entry::Wmt, {5, 1, {}, {}, {}}, 1, 6},
      {"GT3WDT", Entry::Wdt, kType4, 1, 3},
      {"GT3WDT at 4", Entry::Wdt, kType4, 4, 4},
      {"type 4 three reals", Entry::Wmt, {4, 1, {0}, {0.1, 0.2, 0.3}, {}}, 1, 2},
      {"datum label AB", Entry::Wmt, {1, 1, {}, {}, {"AB"}}, 1, 1},
      {"datum label ABC", Entry::Wmt, {1, 1, {}, {}, {"ABC"}}, 1, 7},
      {"datum label A1", Entry::Wmt, {1, 1, {}, {}, {"A1"}}, 1, 7},
      {"size MINI_CHO", Entry::Wmt, {3, 1, {0}, {0.1}, {"MINI_CHO"}}, 1, 7},
      {"size subtype 2, two ints", Entry::Wmt, {3, 2, {0, 1}, {0.1}, {}}, 1, 6},
      {"type 4 plain", Entry::Wmt, kType4, 1, 1},
      {"size subtype 5 on a TTRS", Entry::Wmt, {3, 5, {0}, {0.1}, {}}, 1, 7, gdt::kind::kTtrs},
      {"size subtype 5 on a face", Entry::Wmt, {3, 5, {0}, {0.1}, {}}, 1, 7},
      {"size subtype 5 on a PATT", Entry::Wmt, {3, 5, {0}, {0.1}, {}}, 1, 4, gdt::kind::kPatt},
      {"size subtype 1, SING class 6", Entry::Wmt, kSize, 1, 6, gdt::kind::kSing, 6},
      {"size subtype 2, class 5", Entry::Wmt, {3, 2, {0}, {0.1}, {}}, 1, 4, gdt::kind::kPatt, 5},
      {"GT3WBT", Entry::Wbt, kSize, 1, 6},
      {"target on a point", Entry::Wmt, {1, 112, {0, 0}, {}, {}}, 0, 1},
      {"target on a point at 1", Entry::Wmt, {1, 112, {0, 0}, {}, {}}, 1, 1},
      {"target on a line, class 3",
       Entry::Wmt,
       {1, 112, {line, 0}, {}, {}},
       1,
       4,
       gdt::kind::kPatt,
       3,
       1},
      {"target on a line, detail 0",
       Entry::Wmt,
       {1, 112, {line, 0}, {}, {}},
       0,
       1,
       gdt::kind::kPatt,
       3,
       0},
      {"target of type 20, class 5",
       Entry::Wmt,
       {1, 113, {type20, 0}, {}, {}},
       1,
       6,
       gdt::kind::kPatt,
       5},
      {"target of type 6, two sizes", Entry::Wmt, {1, 111, {face6, 2}, {1.0, 2.0}, {}}, 1, 1},
      {"target of type 6, no sizes", Entry::Wmt, {1, 111, {face6, 0}, {}, {}}, 1, 7},
  };
  for (const Case& c : cases) {
    const Id owner = fx::addOwner(m(), c.kind, {part.bottom}, 0, c.classWord);
    m().find(owner)->sibling().counters.detail[0] = c.detail;
    m().find(owner)->sibling().versionLevel = c.levelBefore;
    const Result r = write(c.entry, owner, c.def, part.top);
    ASSERT_EQ(r.status, 0) << c.what << " " << r.err;
    EXPECT_EQ(m().find(owner)->sibling().versionLevel, c.levelAfter) << c.what;
  }
}

// Every service call that reports a status, failed in turn: the code passed on, the ledger
// balanced and the model as it was.
TEST_F(Writer, FaultSweep) {
  const Id owner = singOwner(0);
  ASSERT_EQ(write(Entry::Wmt, owner, kType4).status, 0);
  // A type-2 satellite left at the second number: the counters' number is taken.
  fx::addSatellite(m(), owner, kBaseType2 + kNumberStep);
  struct Run {
    const char* routine;
    Entry entry;
    Def def;
  };
  const std::vector<Run> runs = {
      {"gt3wmt", Entry::Wmt, kType4},
      {"gt3wdt", Entry::Wdt, kType4},
      {"gt3wat", Entry::Wat, kSize},
      {"gt3wmt", Entry::Wmt, {1, 1, {}, {}, {"A"}}},
      {"gt3wts", Entry::Wts, kType4},
      {"gt3wts", Entry::Wts, {1, 112, {0, 0}, {}, {}}},
      {"gt3wts", Entry::Wts, {1, 111, {0, 0}, {}, {}}},
      {"gt3wbt", Entry::Wbt, kSize},
      {"gt3wmt", Entry::Wmt, {2, 1, {0}, {0.05}, {}}},
  };
  // Puts back what a run that returned 0 wrote.
  const Id baseline = m().lastId();
  const auto records = m().find(owner)->records;
  const auto saved = m().find(owner)->sibling();
  const auto reset = [&] {
    for (Id e = m().lastId(); e > baseline; --e) m().erase(e);
    std::vector<std::int32_t> added;
    for (const auto& [n, r] : m().find(owner)->records)
      if (!records.contains(n)) added.push_back(n);
    for (std::int32_t n : added) m().removeRecord(owner, n);
    for (const auto& [n, r] : records) m().writeRecord(owner, n, r);
    m().find(owner)->sibling() = saved;
    for (Id face : part.faces) m().removeRecord(face, rel::kMarkDatumTarget);
    for (std::int32_t cls : {rel::kLinkPartnerToSatellite, rel::kLinkReusableBt})
      for (auto l : m().linksOfClass(part.top, cls).vector()) m().removeLink(l);
  };
  for (const Run& run : runs) {
    sweepFaults(host(), {.routine = run.routine,
                         .call =
                             [&](std::int32_t& e) {
                               const Result r = write(run.entry, owner, run.def, part.top);
                               e = r.err;
                               return r.status;
                             },
                         .check =
                             [&run](const FaultPoint& p, int status, std::int32_t e) {
                               // A datum target's mark 113 and display representation may
                               // fail without stopping the write.
                               if (status == 0 && run.def.type == 1 && run.def.subtype > 100)
                                 return;
                               // Passed on unchanged; the satellite reader and the slot query
                               // map their own.
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_TRUE(e == 9999 || e == 18100 || e == 27009) << p << " " << e;
                             },
                         .reset = reset,
                         .writes = true,
                         .afterWork = true});
  }
  // A satellite that asks for a leader offset: the record on it goes with it.
  ASSERT_TRUE(fx::askLeaderOffset(m(), owner, 1, 2.5));
  sweepFaults(host(), {.routine = "gt3wts",
                       .call =
                           [&](std::int32_t& e) {
                             const Result r = write(Entry::Wts, owner, kType4);
                             e = r.err;
                             return r.status;
                           },
                       .check =
                           [](const FaultPoint& p, int status, std::int32_t e) {
                             EXPECT_EQ(status, 1) << p;
                             EXPECT_TRUE(e == 9999 || e == 18100) << p << " " << e;
                           },
                       .reset = reset,
                       .writes = true,
                       .afterWork = true});
  ASSERT_TRUE(fx::askLeaderOffset(m(), owner, 0, 0.0));
  // A datum target on an element attached to the owner: a fresh element each run, since the
  // host's LinkArray keeps the entry of a run that succeeded.
  Id fresh = 0;
  const auto freshTarget = [&] {
    reset();
    fresh = m().create(1, 1);
  };
  freshTarget();
  sweepFaults(host(),
              {.routine = "gt3wts",
               .call =
                   [&](std::int32_t& e) {
                     const Result r = write(Entry::Wts, owner, {1, 112, {fresh, 0}, {}, {}});
                     e = r.err;
                     return r.status;
                   },
               .check =
                   [](const FaultPoint& p, int status, std::int32_t e) {
                     if (status == 0) return;  // mark 113 or the representation
                     EXPECT_TRUE(e == 9999 || e == 18100) << p << " " << e;
                   },
               .reset = freshTarget,
               .writes = true,
               .afterWork = true});
  const std::array<std::int32_t, 1> ints{0};
  const std::array<double, 1> reals{0.3};
  const std::string none = "        ";
  sweepFaults(host(), {.routine = "gt3mts",
                       .call =
                           [&](std::int32_t& e) {
                             return module().call<exp::GT3MTS>(kModel, tolerance, 1, ints.data(), 1,
                                                               reals.data(), 0,
                                                               TextIn{none.data(), 8}, e);
                           },
                       .check =
                           [](const FaultPoint& p, int status, std::int32_t e) {
                             EXPECT_EQ(status, 1) << p;
                             EXPECT_EQ(e, 18100) << p;
                           },
                       .writes = true});
}

}  // namespace
}  // namespace gdt::test
