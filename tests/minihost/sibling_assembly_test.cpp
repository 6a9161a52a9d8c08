// The sibling's assembly answers and its set, identifier, projected-zone and related-element
// services.
#include <gtest/gtest.h>

#include <cstring>

#include "gdt/relations.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/occurrence_fixtures.hpp"
#include "tests/minihost/service_fixtures.hpp"

namespace minihost::svc {
namespace {

// HostFixture is a base class, so `host` exists before the member initializer of `a` uses it to
// build the assembly. Each test works on an assembly of its own.
struct SiblingAssemblyTest : ::testing::Test, HostFixture {
  testing::AssemblyFixture a = testing::addAssembly(host);
};

TEST_F(SiblingAssemblyTest, AssemblyFlagAndEligibility) {
  // The return value of gt3qas is its answer and not a failure status: non-zero for the fixture's
  // assembly, 0 once setAssembly has cleared the flag. gt3qip below still answers 1 after that, so
  // a part's eligibility does not depend on the model's flag.
  EXPECT_NE(gt3qas(err), 0);
  testing::setAssembly(m, false);
  EXPECT_EQ(gt3qas(err), 0);
  std::int32_t flag = 0;
  ASSERT_EQ(gt3qip(mh, a.part, flag, err), 0);
  EXPECT_EQ(flag, 1);
  ASSERT_TRUE(testing::setEligible(m, a.part, false));
  ASSERT_EQ(gt3qip(mh, a.part, flag, err), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(gt3qip(mh, erasedElement(), flag, err), 1);
  EXPECT_EQ(err, code::kNoElement);
}

TEST_F(SiblingAssemblyTest, PartInstancesWithACursor) {
  // Starts with cursor 0 and feeds each instance found back as the cursor of the next call. A
  // failing call ends the walk just as `end` does, so a failure shows up as a list that is too
  // short.
  const auto walk = [&](model::Id of) {
    std::vector<model::Id> got;
    std::int32_t cursor = 0, inst = 0, end = 0;
    while (gt3smp(mh, of, cursor, inst, end, err) == 0 && end == 0) {
      got.push_back(inst);
      cursor = inst;
    }
    return got;
  };
  EXPECT_EQ(walk(a.element), a.instances);
  // The element walk gives the instances of the whole assembly, while a set as `of` narrows it:
  // sets4[1] holds just the first instance and sets4[0] none.
  EXPECT_EQ(walk(a.sets4[1]), std::vector<model::Id>{a.instances[0]});
  EXPECT_TRUE(walk(a.sets4[0]).empty());
  std::int32_t inst = 0, end = 0;
  // The cursor has to be 0 or an instance from the walk; the part is a live element but no such
  // instance, so the call fails instead of starting over.
  EXPECT_EQ(gt3smp(mh, a.element, a.part, inst, end, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

TEST_F(SiblingAssemblyTest, PartAndPartFileOfAnObject) {
  std::int32_t part = 0, file = 0;
  // `instances` and `partFiles` run in parallel: the instances share one part, but instance i has
  // its own file at partFiles[i].
  for (std::size_t i = 0; i < a.instances.size(); ++i) {
    ASSERT_EQ(gt3mppt(mh, a.instances[i], part, err), 0);
    EXPECT_EQ(part, a.part);
    ASSERT_EQ(gt3mpft(mh, a.instances[i], file, err), 0);
    EXPECT_EQ(file, a.partFiles[i]);
  }
  ASSERT_EQ(gt3mppt(mh, a.markers.front(), part, err), 0);
  EXPECT_EQ(part, a.part);
  EXPECT_EQ(gt3mppt(mh, a.markers.back(), part, err), 1);
  EXPECT_EQ(err, code::kNoPart);
  // `part` still held a.part from the call on the first marker, so 0 here proves that the failing
  // call cleared its output.
  EXPECT_EQ(part, 0);
  EXPECT_EQ(gt3mpft(mh, erasedElement(), file, err), 1);
  EXPECT_EQ(err, code::kNoElement);
}

// The fixture walked as the occurrence searches walk it: the part instances of `element` found
// from the other workspaces (counter from 1, kind-4 scans), and the markers whose part is `part`
// from every workspace (counter from 0) and from the kind-3 set linked to the part's workspace,
// the dangling marker passed over.
TEST_F(SiblingAssemblyTest, TheSearchesFindTheFixturesOccurrences) {
  std::vector<model::Id> found, in, files;
  for (std::int32_t counter = 1;; ++counter) {
    std::int32_t w = 0;
    // Running out of workspaces is reported as a failure with its own code, so the loop ends on a
    // non-zero return and checks that this was the reason.
    if (gisfws(mh, counter, w, err)) {
      EXPECT_EQ(err, code::kNoMoreWorkspaces);
      break;
    }
    // The set walk is seeded with the workspace itself, and `g` is both the previous set and the
    // output. The service therefore has to read its input before it writes the next set.
    std::int32_t g = w, end = 0;
    while (gmasst(mh, 4, g, g, end, err) == 0 && end == 0) {
      std::int32_t h = 0, hend = 0;
      while (gt3smp(mh, g, h, h, hend, err) == 0 && hend == 0) {
        std::int32_t part = 0, flag = 0, stack = 0, answer = 0, w1 = 0, w2 = 0, file = 0;
        ASSERT_EQ(gt3mppt(mh, h, part, err), 0);
        ASSERT_EQ(gt3qip(mh, part, flag, err), 0);
        ASSERT_EQ(t3gvons(mh, part, a.element, stack, answer, w1, w2, err), 0);
        // t3gvons hands over a stack on each call, whatever its answer. It is freed before the
        // next assertion can leave the test, and the ledger check at the end relies on it.
        host.freeStack(stack);
        ASSERT_EQ(gt3mpft(mh, h, file, err), 0);
        if (flag == 1 && answer == 1) {
          found.push_back(h);
          in.push_back(w);
          files.push_back(file);
        }
      }
    }
  }
  // The three lists were filled together, so equal positions describe one occurrence: instance,
  // the workspace it was found in, and its part file.
  EXPECT_EQ(found, a.instances);
  EXPECT_EQ(in, (std::vector<model::Id>{a.workspaces[1], a.workspaces[2]}));
  EXPECT_EQ(files, a.partFiles);

  std::int32_t w1 = 0, k0 = 0, z = 0, w4 = 0, w5 = 0;
  ASSERT_EQ(girele(mh, a.part, w1, k0, z, w4, w5, err), 0);
  // `z` is passed to both calls and is used below as it stands after this one. `k0` is the counter
  // value of the workspace whose kind-3 sets are searched as well.
  ASSERT_EQ(girsbw(mh, a.part, w1, w4, z, w5, err), 0);
  std::vector<model::Id> markers;
  for (std::int32_t counter = 0;; ++counter) {
    std::int32_t w = 0;
    if (gisfws(mh, counter, w, err)) break;
    const auto markersOf = [&](model::Id set) {
      std::int32_t o = 0, end = 0;
      while (gmasel(mh, set, 100, o, 1, o, end, err) == 0 && end == 0) {
        std::int32_t part = 0;
        // `part` is compared only after a successful call; a marker without a part makes gt3mppt
        // return 1 and is skipped without ending the walk.
        if (gt3mppt(mh, o, part, err) == 0 && part == a.part) markers.push_back(o);
      }
    };
    std::int32_t s4 = w, end = 0;
    while (gmasst(mh, 4, s4, s4, end, err) == 0 && end == 0) markersOf(s4);
    // Only the workspace at counter k0 goes on to its kind-3 sets. Because this happens right
    // after its kind-4 sets, markers[3] comes second in the expected list, ahead of markers[1] and
    // markers[2].
    if (counter != k0) continue;
    std::int32_t s3 = w;
    while (gmasst(mh, 3, s3, s3, end, err) == 0 && end == 0) {
      // These are reset for each set, so no link or target carries over from the set before. The
      // walk stops at the first class 1 link, whose target decides whether the set belongs to `z`.
      std::int32_t link = 0, lend = 0, cls = 0, target = 0, word = 0;
      while (gmlesc(mh, s3, link, link, lend, err) == 0 && lend == 0) {
        ASSERT_EQ(gmlanl(mh, s3, link, cls, target, word, err), 0);
        if (cls == 1) break;
      }
      if (target == z) markersOf(s3);
    }
  }
  EXPECT_EQ(z, a.workspaces[0]);
  // The current workspace's part set, its linked set, then the other workspaces' part sets.
  EXPECT_EQ(markers,
            (std::vector<model::Id>{a.markers[0], a.markers[3], a.markers[1], a.markers[2]}));
  EXPECT_EQ(host.ledger().stacks, 0);
}

TEST(SiblingSetServices, SetWalkAndStatusElement) {
  Host host;
  model::Model& m = host.model();
  const model::Id s1 = testing::addSet(m), s2 = testing::addSet(m);
  // Only s1 gets a status element. For s2 the query still succeeds and gives 0, so a set without
  // one is an ordinary answer and not an error.
  const model::Id status = m.statusElementOrNew(s1);
  std::int32_t err = 0, next = 0, done = 0;
  std::vector<model::Id> sets;
  std::int32_t prev = 0;
  while (gt3spr(kModel, 0, prev, next, done, err) == 0 && done == 0) {
    sets.push_back(next);
    prev = next;
  }
  EXPECT_EQ(sets, (std::vector<model::Id>{s1, s2}));
  std::int32_t st = -1;
  ASSERT_EQ(t3grst1(kModel, s1, st, err), 0);
  EXPECT_EQ(st, status);
  ASSERT_EQ(t3grst1(kModel, s2, st, err), 0);
  EXPECT_EQ(st, 0);
}

TEST(SiblingSetServices, IdentifierNumberOnAStatusElement) {
  Host host;
  model::Model& m = host.model();
  const model::Id status = m.create(model::type::kSet, 0);
  model::DataRecord r;
  const char text[16] = {'P', 'A', 'R', 'T', '_', 'A', ' ', ' ',
                         ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  r.texts.push_back({});
  r.texts.push_back({});
  // The 16-character identifier, padded with blanks, is split over two text fields of 8: "PART_A"
  // with two blanks, then eight blanks.
  std::memcpy(r.texts[0].data(), text, 8);
  std::memcpy(r.texts[1].data(), text + 8, 8);
  m.writeRecord(status, gdt::rel::kIdentifierFirst + 2, r);
  struct Case {
    const char* name;
    std::int32_t length, number;
  };
  // The answer is the number of the record that holds the name. Trailing blanks do not count, so
  // "PART_A" matches with length 6 and with length 10, but "PART" is a mere prefix and gives 0.
  const Case cases[] = {{"PART_A", 6, gdt::rel::kIdentifierFirst + 2},
                        {"PART_A    ", 10, gdt::rel::kIdentifierFirst + 2},
                        {"PART_B", 6, 0},
                        {"PART", 4, 0}};
  for (const Case& c : cases) {
    std::int32_t err = 0, number = -1;
    ASSERT_EQ(gt3rudb(kModel, status, c.length, gdt::TextIn(std::string_view(c.name)), number, err),
              0);
    EXPECT_EQ(number, c.number) << c.name;
  }
  std::int32_t err = 0, number = 0;
  // The length is an argument apart from the text, and 81 is refused even though the text has one
  // character.
  EXPECT_EQ(gt3rudb(kModel, status, 81, gdt::TextIn(std::string_view("X")), number, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

TEST(SiblingSetServices, ProjectedZonesAndRelatedElements) {
  Host host;
  model::Model& m = host.model();
  const model::Id tol = m.create(model::type::kPoint, 0);
  const model::Id z1 = m.create(model::type::kPoint, 0), z2 = m.create(model::type::kPoint, 0);
  // `found` starts at 9 so that the 0 expected from the first call must have been written by the
  // service.
  std::int32_t err = 0, found = 9, planes[2] = {}, lines[2] = {}, n = 0, zones = 0, count = 0;
  ASSERT_EQ(t3grptz(kModel, tol, found, planes, lines, n, zones, count, err), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(zones, 0);
  ASSERT_TRUE(testing::setProjectedZones(m, tol, {z1, z2}));
  ASSERT_EQ(t3grptz(kModel, tol, found, planes, lines, n, zones, count, err), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(takeStack(host, zones), (std::vector<model::Id>{z1, z2}));

  // The test owns this stack: both gt3xss calls read it and neither consumes it, so it is freed
  // once at the end.
  const std::int32_t list = gdt::test::stackOf(host, {z1, tol});
  std::int32_t related = 0;
  ASSERT_EQ(gt3xss(kModel, list, count, related, err), 0);
  // With no related elements set, each listed element stands for itself.
  EXPECT_EQ(takeStack(host, related), (std::vector<model::Id>{z1, tol}));
  ASSERT_TRUE(testing::setRelatedElements(m, tol, {z2, z1}));
  ASSERT_EQ(gt3xss(kModel, list, count, related, err), 0);
  EXPECT_EQ(count, 2);
  // z1 stands for itself and tol is replaced by {z2, z1}. As z1 is already listed, only z2 is
  // added, which gives {z1, z2} and a count of 2.
  EXPECT_EQ(takeStack(host, related), (std::vector<model::Id>{z1, z2}));
  host.freeStack(list);
  EXPECT_EQ(host.ledger().stacks, 0);
}

}  // namespace
}  // namespace minihost::svc
