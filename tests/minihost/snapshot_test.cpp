// The model snapshot: what it counts, and the first difference it names after each kind of change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/snapshot.hpp"

namespace minihost::testing {
namespace {

using model::Id;
using model::Model;

// A small model: element 1 a set holding 2, the owner; 3 the target of the owner's class-1201
// link; 4 the owner's satellite 1401; 5 a point on its own. The owner has record 1401 {1,2} and
// mark 113.
struct Small {
  Model m{1};
  Id set = 0, owner = 0, target = 0, satellite = 0, point = 0;
  model::LinkId link = 0;

  Small() {
    // The expected texts in kChanges spell out these ids, so the order of the creations matters.
    // One more creation ahead of the point would make "element 5" another element.
    set = m.create(model::type::kSet, 0);
    owner = m.create(model::type::kTolerancing, 1, set);
    target = m.create(model::type::kFace, 0);
    satellite = m.createApplication(owner, gdt::kSatelliteName, 1401, gdt::kSatelliteKind);
    point = m.create(model::type::kPoint, 1);
    // This is link 1, the only link of the model. Cases that add a link therefore expect it to be
    // called link 2.
    link = m.link(owner, 1201, target);
    model::DataRecord r;
    r.ints = {1, 2};
    m.writeRecord(owner, 1401, r);
    // The snapshot reports this as a mark, separately from records, although a case below takes it
    // away with removeRecord.
    m.setMark(owner, 113);
  }
};

TEST(Snapshot, CountsWhatTheModelHolds) {
  Small s;
  const ModelSnapshot snap = snapshot(s.m);
  // The first count is that of the five elements. One link, one record and one mark are all the
  // constructor made of those.
  EXPECT_EQ(snap.counts, (SnapshotCounts{5, 1, 1, 1, 1}));
  ASSERT_EQ(snap.elements.size(), 5u);
  // The elements are listed from the lowest id, so index 1 holds element 2, the owner.
  EXPECT_EQ(snap.elements[1].links.front().target, s.target);
  EXPECT_EQ(snap.elements[0].members, (std::vector<Id>{s.owner}));
  // Two snapshots of an unchanged model have to be equal, or each difference reported below could
  // come from taking the snapshot itself.
  EXPECT_EQ(snapshot(s.m), snap);
  EXPECT_EQ(firstDifference(snap, snapshot(s.m)), "");
}

// One change to a fresh Small and the text it has to produce. The short description also becomes
// the name of the test, so it has to stay unique after its spaces and punctuation are turned into
// underscores.
struct ChangeCase {
  const char* what;
  // Gets the model after the first snapshot was taken and may make several calls. Only the state
  // it leaves behind is compared.
  std::function<void(Small&)> change;
  const char* difference;  // "" = none
  // GoogleTest finds this function when it prints a parameter. Without it the case would be shown
  // as raw bytes.
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }
};

// A record with integers only. The other parts stay empty, which is why the text for an added
// record ends in r4 {} r8 {} texts {}.
model::DataRecord ints(std::vector<std::int32_t> v) {
  model::DataRecord r;
  r.ints = std::move(v);
  return r;
}

// A difference names the element or the model, then the field, then the old and new value. An
// empty text means the model ends as it began, as when an element is made and erased again. Cases
// that undo themselves check that nothing is left behind in any other field.
const ChangeCase kChanges[] = {
    {"nothing", [](Small&) {}, ""},
    {"a record value",
     [](Small& s) {
       // Small already wrote {1,2} under this number, so the record is replaced and the text names
       // the values on both sides instead of an added record.
       s.m.writeRecord(s.owner, 1401, ints({1, 3}));
     },
     "element 2: record 1401 ints {1,2} -> {1,3}"},
    {"a record added", [](Small& s) { s.m.writeRecord(s.point, 1201, ints({4})); },
     "element 5: record 1201 added (ints {4} r4 {} r8 {} texts {})"},
    {"a record removed", [](Small& s) { s.m.removeRecord(s.owner, 1401); },
     "element 2: record 1401 removed"},
    {"a mark set", [](Small& s) { s.m.setMark(s.owner, 92); }, "element 2: mark 92 set"},
    {"a mark removed", [](Small& s) { s.m.removeRecord(s.owner, 113); },
     "element 2: mark 113 removed"},
    {"an element made", [](Small& s) { s.m.create(model::type::kPlane, 0); },
     "element 6 added (type 4)"},
    {"an element made and erased", [](Small& s) { s.m.erase(s.m.create(model::type::kPlane, 0)); },
     ""},
    {"an element erased", [](Small& s) { s.m.erase(s.point); }, "element 5 erased"},
    {"a link target erased", [](Small& s) { s.m.erase(s.target); },
     "element 2: link 1 (class 1201) target 3 -> 0"},
    {"a link added", [](Small& s) { s.m.link(s.owner, 7, s.point); },
     "element 2: link 2 added (class 7 target 5 state '        ' value 0 state word 0)"},
    {"a link removed", [](Small& s) { s.m.removeLink(s.link); },
     "element 2: link 1 removed (class 1201 target 3 state '        ' value 0 state word 0)"},
    {"a link value", [](Small& s) { s.m.setLinkState(s.link, "        ", 4); },
     "element 2: link 1 (class 1201) value 0 -> 4"},
    {"a link state", [](Small& s) { s.m.setLinkState(s.link, "UPDATE  ", 0); },
     "element 2: link 1 (class 1201) state '        ' -> 'UPDATE  '"},
    {"a link state word", [](Small& s) { s.m.setLinkStateWord(s.link, 2); },
     "element 2: link 1 (class 1201) state word 0 -> 2"},
    {"a link made and removed", [](Small& s) { s.m.removeLink(s.m.link(s.owner, 7, s.point)); },
     ""},
    {"a main mark", [](Small& s) { s.m.find(s.owner)->mainMark = 10; },
     "element 2: main mark 0 -> 10"},
    {"temporary", [](Small& s) { s.m.setTemporary(s.point, true); },
     "element 5: temporary no -> yes"},
    {"passive", [](Small& s) { s.m.find(s.point)->passive = true; },
     "element 5: passive no -> yes"},
    {"shown", [](Small& s) { s.m.find(s.point)->shown = false; }, "element 5: shown yes -> no"},
    {"a set member leaves", [](Small& s) { s.m.removeFromSet(s.owner); },
     "element 1: set members {2} -> {}"},
    {"a set member joins", [](Small& s) { s.m.addToSet(s.set, s.point); },
     "element 1: set members {2} -> {2,5}"},
    {"a satellite number", [](Small& s) { s.m.find(s.satellite)->application()->number = 1411; },
     "element 4: application number 1401 -> 1411"},
    {"geometry",
     [](Small& s) {
       // The point has no geometry at first, hence the empty braces on the left. Zeros are written
       // as plain 0 and the half as 0.5.
       s.m.setGeometry(s.point, {0.5, 0, 0});
     },
     "element 5: geometry {} -> {0.5,0,0}"},
    {"a PointedSet", [](Small& s) { s.m.setPointedSet(s.owner, {s.target}); },
     "element 2: link 2 added (class 0 target 3 state '        ' value 0 state word 0)"},
    {"an owner counter", [](Small& s) { s.m.find(s.owner)->sibling().counters.counts[3] = 1; },
     "element 2: counters counts {0,0,0,0,0,0,0} -> {0,0,0,1,0,0,0}"},
    {"the class word", [](Small& s) { s.m.find(s.owner)->sibling().counters.classWord = -6; },
     "element 2: counters class word 0 -> -6"},
    {"a counter value", [](Small& s) { s.m.find(s.owner)->sibling().counters.values = {0.25}; },
     "element 2: counters values {} -> {0.25}"},
    {"the version level", [](Small& s) { s.m.find(s.owner)->sibling().versionLevel = 2; },
     "element 2: version level 1 -> 2"},
    {"a classification override",
     [](Small& s) {
       // For an override the text says only that there is one now. The six values do not appear in
       // it.
       s.m.setClassification(s.owner, {2, 1, 0, 220, 0, 0});
     },
     "element 2: classification override no -> yes"},
    {"the owning set", [](Small& s) { s.m.find(s.owner)->sibling().owningSet = 1; },
     "element 2: owning set 0 -> 1"},
    {"a related list", [](Small& s) { s.m.find(s.owner)->sibling().answers.relatedList = {3}; },
     "element 2: related list {} -> {3}"},
    {"a given feature", [](Small& s) { s.m.find(s.point)->sibling().answers.feature.kind = 6; },
     "element 5: given feature kind -1 -> 6"},
    {"given feature words",
     [](Small& s) {
       s.m.find(s.point)->sibling().answers.feature.words = {1, 0};
     },
     "element 5: given feature words {0,0} -> {1,0}"},
    {"an attachment", [](Small& s) { s.m.attach(s.owner, s.point); },
     "element 2: LinkArray {} -> {5}"},
    {"a LinkArray entry replaced",
     [](Small& s) {
       // The point is attached before the target, so the array reads {5,3}: it keeps the order of
       // attachment and does not sort.
       s.m.attach(s.owner, s.point);
       s.m.attach(s.owner, s.target);
       // The outer comparison starts before the attachments and would show only {} -> {4,3}. This
       // snapshot in between isolates the replacement.
       const ModelSnapshot attached = snapshot(s.m);
       // Entries are counted from 1, so this replaces the 5 with the satellite's 4 and leaves the
       // 3 where it is.
       s.m.replaceEntry(s.owner, 1, s.satellite);
       EXPECT_EQ(firstDifference(attached, snapshot(s.m)), "element 2: LinkArray {5,3} -> {4,3}");
     },
     "element 2: LinkArray {} -> {4,3}"},
    {"LinkArray entries in another order",
     [](Small& s) {
       // The same two elements as in the case before, attached the other way round, give {3,5}.
       // The order is part of what the snapshot compares.
       s.m.attach(s.owner, s.target);
       s.m.attach(s.owner, s.point);
     },
     "element 2: LinkArray {} -> {3,5}"},
    {"an attached member erased",
     [](Small& s) {
       const Id c = s.m.create(model::type::kPoint, 1);
       s.m.attach(s.owner, c);
       // Erasing the attached point has to clear the owner's entry too. A leftover entry would be
       // reported as a change of element 2.
       s.m.erase(c);
     },
     ""},
    {"a change flag", [](Small& s) { s.m.addChangeFlag(s.target, 0); },
     "element 3: change flags {} -> {0}"},
    {"a leader offset flag", [](Small& s) { s.m.setLeaderOffsetFlag(s.satellite, 1); },
     "element 4: leader offset flag 0 -> 1"},
    {"the leader offset", [](Small& s) { s.m.leaderOffset = 2.5; }, "model leader offset 0 -> 2.5"},
    {"a drafting group", [](Small& s) { s.m.joinDraftingGroup(s.target, s.point); },
     "element 3: drafting group {} -> {3,5}"},
    {"a drafting group's owner leaves",
     [](Small& s) {
       s.m.joinDraftingGroup(s.target, s.point);
       // The group is recorded at the target, which started it. When that element leaves, the
       // whole group goes, although the point never left by itself.
       s.m.leaveDraftingGroup(s.target);
     },
     ""},
    {"a drafting group's member leaves",
     [](Small& s) {
       s.m.joinDraftingGroup(s.target, s.point);
       s.m.joinDraftingGroup(s.target, s.satellite);
       // The group holds 3, 5 and 4 at this moment. When the point leaves, the other two stay
       // together under the same owner, giving {3,4}.
       s.m.leaveDraftingGroup(s.point);
     },
     "element 3: drafting group {} -> {3,4}"},
    {"a refinement override",
     [](Small& s) {
       s.m.setRefinement(s.owner, {0, 0, 0, 32, {}, 0});
     },
     "element 2: refinement override no -> yes"},
    {"a feature-of-size answer", [](Small& s) { s.m.setFeatureOfSize(s.target, 0); },
     "element 3: feature of size -1 -> 0"},
    {"a component check", [](Small& s) { s.m.setComponentCheck(s.target, 9); },
     "element 3: component check 0 -> 9"},
    {"datum references",
     [](Small& s) {
       // The list keeps the order given here, target before point, and is compared as a whole.
       s.m.setDatumReferences(s.owner, {s.target, s.point});
     },
     "element 2: datum references {} -> {3,5}"},
    {"a datum reference erased",
     [](Small& s) {
       s.m.setDatumReferences(s.owner, {s.point});
       // Element 2 comes before element 5 in the comparison. Since the text names only the erased
       // point, the owner's list must be empty again, as it was at the start.
       s.m.erase(s.point);
     },
     "element 5 erased"},
    {"an ordering",
     [](Small& s) {
       // The ordering is kept at the point and filed under the owner's id, so the text reads
       // 2:{1,2} inside the braces.
       s.m.setOrdering(s.point, s.owner, {1, 2});
     },
     "element 5: orderings {} -> {2:{1,2}}"},
    {"a nominal size", [](Small& s) { s.m.setNominalSize(s.owner, 12.5, 12.5, -1); },
     "element 2: nominal size override no -> yes"},
    {"a view frame",
     [](Small& s) {
       // As with the other overrides, only the presence of a frame is named, not its nine values.
       s.m.setViewFrame(s.point, {0, 0, 1, 0, 1, 0, 0, 0, 0});
     },
     "element 5: view frame override no -> yes"},
    {"the drafting standard", [](Small& s) { s.m.setDraftingStandard("ANSI"); },
     "model drafting standard 'ISO' -> 'ANSI'"},
    {"a tolerance setting", [](Small& s) { s.m.tolerances[1] = 0.02; },
     "model tolerances {0.001,0.01,0.001,1e-04,0.01} -> {0.001,0.02,0.001,1e-04,0.01}"},
    {"the unit", [](Small& s) { s.m.unit = 25.4; }, "model unit 1 -> 25.4"},
    {"an enumeration", [](Small& s) { s.m.enumerations[3] = "PLAN"; },
     "model enumerations {} -> {3:'PLAN'}"},
    {"a real that differs past six digits", [](Small& s) { s.m.unit = 1.0000001; },
     "model unit 1 -> 1.0000001"},
    {"a path code", [](Small& s) { s.m.setPath(s.target, -6, 1); }, "element 3: path code 0 -> -6"},
    {"a face kind", [](Small& s) { s.m.setPath(s.target, 0, 10); }, "element 3: face kind 1 -> 10"},
    {"a decoded kind", [](Small& s) { s.m.setDecodedKind(s.target, 35); },
     "element 3: decoded kind 0 -> 35"},
    {"a low-level type", [](Small& s) { s.m.setLowLevelType(s.target, 253, 51); },
     "element 3: low-level type {6,0} -> {253,51}"},
    {"a counterpart", [](Small& s) { s.m.setCounterpart(s.target, s.point); },
     "element 3: counterpart 0 -> 5"},
    {"a state word", [](Small& s) { s.m.setStateWord(s.target, 2); },
     "element 3: state word 0 -> 2"},
    {"a display state", [](Small& s) { s.m.setHighlight(s.target, 1); },
     "element 3: highlight 0 -> 1"},
    {"an identifier", [](Small& s) { s.m.setIdentifier(s.point, "P1"); },
     "element 5: identifier '' -> 'P1'"},
    {"a relative identifier", [](Small& s) { s.m.setRelativeIdentifier(s.owner, s.point, "R"); },
     "element 2: relative identifiers {} -> {5:'R'}"},
    {"a line style",
     [](Small& s) {
       // All seven words are compared as one list, so the text repeats the unchanged zeros around
       // the two that differ.
       s.m.setLineStyle(s.target, {1, 0, 3, 0, 0, 0, 0});
     },
     "element 3: line style {0,0,0,0,0,0,0} -> {1,0,3,0,0,0,0}"},
    {"a thickness", [](Small& s) { s.m.setThickness(s.target, 2); }, "element 3: thickness 0 -> 2"},
    {"a text attribute", [](Small& s) { s.m.setTextAttribute(s.target, 4); },
     "element 3: text attribute 0 -> 4"},
    {"a graphic property",
     [](Small& s) {
       // Graphic properties are filed by name, and the name is part of the text next to its two
       // values.
       s.m.setGraphic(s.target, "VISUALIZATION", {4, 0});
     },
     "element 3: graphics {} -> {'VISUALIZATION':{4,0}}"},
    {"face edges", [](Small& s) { s.m.setEdges(s.target, {s.point}); },
     "element 3: edges set no -> yes"},
    {"a face edge erased",
     [](Small& s) {
       const Id edge = s.m.create(2, 0);
       s.m.setEdges(s.target, {s.point, edge});
       // The edge is made and erased within the change, so it does not count as an added element.
       // What remains is that the face now has its edges set, which it had not before.
       s.m.erase(edge);
     },
     "element 3: edges set no -> yes"},
    {"not expandable", [](Small& s) { s.m.setExpandable(s.target, false); },
     "element 3: expandable yes -> no"},
    {"edge words", [](Small& s) { s.m.setEdgeWords(s.target, s.point, 0); },
     "element 3: edge words {0,0} -> {5,0}"},
    {"a tag", [](Small& s) { s.m.addTag(s.set, "ZOR_VXNT_FR8    "); },
     "element 1: tags {} -> {'ZOR_VXNT_FR8    '}"},
    {"a placement", [](Small& s) { s.m.addPlacement(s.point, s.owner); },
     "model placements {} -> {(5,2)}"},
    {"a placement whose component goes",
     [](Small& s) {
       const Id c = s.m.create(model::type::kPoint, 1);
       s.m.addPlacement(c, s.owner);
       // A placement goes when the component it places is erased. Otherwise the model's list would
       // still hold a pair with an id that is gone.
       s.m.erase(c);
     },
     ""},
};

class SnapshotChange : public ::testing::TestWithParam<ChangeCase> {};

// Runs once for each entry of kChanges, with a model of its own each time, so no case sees the
// changes of another.
TEST_P(SnapshotChange, FirstDifferenceNamesIt) {
  const ChangeCase& c = GetParam();
  Small s;
  // The snapshot has to be a copy independent of the model: it is read again after the change and
  // must still show the old state.
  const ModelSnapshot before = snapshot(s.m);
  c.change(s);
  const ModelSnapshot after = snapshot(s.m);
  EXPECT_EQ(firstDifference(before, after), c.difference);
  // The digest and the counts agree with the full comparison.
  EXPECT_EQ(before == after, std::string(c.difference).empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, SnapshotChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names. For example, "a drafting group's owner leaves" becomes
                           // a_drafting_group_s_owner_leaves.
                           std::string n = info.param.what;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(Snapshot, TheMustUpdateFlagOfASolidIsAChange) {
  // Small has no solid, so this test builds a model with just one. It is element 1 in the text.
  Model m{1};
  const Id solid = m.create(model::type::kTopology, 0);
  const ModelSnapshot before = snapshot(m);
  // The setter reports whether it took the flag. Stopping here on a refusal keeps it from looking
  // like a snapshot that misses the change.
  ASSERT_TRUE(m.setMustUpdate(solid, true));
  const ModelSnapshot after = snapshot(m);
  EXPECT_EQ(firstDifference(before, after), "element 1: must update no -> yes");
  EXPECT_FALSE(before == after);
}

TEST(Snapshot, TheElementAReferenceNamesIsAChange) {
  Model m{1};
  // The reference is made first and the point second, which gives the ids 1 and 2 in "reference
  // target 0 -> 2".
  const Id reference = m.create(model::type::kReference, Model::kNamingReference);
  const Id point = m.create(model::type::kPoint, 1);
  const ModelSnapshot before = snapshot(m);
  ASSERT_TRUE(m.setReferenceTarget(reference, point));
  const ModelSnapshot after = snapshot(m);
  EXPECT_EQ(firstDifference(before, after), "element 1: reference target 0 -> 2");
  EXPECT_FALSE(before == after);
}

// Tags and enumerations aside, a snapshot still sees every other change.
TEST(Snapshot, TagsAndEnumerationsCanBeLeftAside) {
  Small s;
  // Both sides of a comparison have to be taken with the same setting. The later checks against
  // this snapshot all pass Aside again.
  const ModelSnapshot before = snapshot(s.m, TagsAndEnumerations::Aside);
  s.m.addTag(s.set, "ZOR_F21.0_VXNT  ");
  s.m.enumerations[100] = "MP  ";
  EXPECT_EQ(snapshot(s.m, TagsAndEnumerations::Aside), before);
  EXPECT_EQ(firstDifference(before, snapshot(s.m, TagsAndEnumerations::Aside)), "");
  // The full snapshot still holds the tag and the enumeration, so it differs from the reduced one
  // of the very same model.
  EXPECT_NE(snapshot(s.m), snapshot(s.m, TagsAndEnumerations::Aside));
  // One more change, of a field that is not left aside, has to be reported as usual and without
  // any word of the tag or the enumeration.
  s.m.setStateWord(s.target, 2);
  EXPECT_EQ(firstDifference(before, snapshot(s.m, TagsAndEnumerations::Aside)),
            "element 3: state word 0 -> 2");
}

// Only one difference is reported, picked by element id first and then by the fixed order of the
// fields, whatever the order in which the changes were made.
TEST(Snapshot, TheFirstDifferenceIsTheLowestElementsFirstField) {
  Small s;
  const ModelSnapshot before = snapshot(s.m);
  // Made first but on element 5, so it must not be the one reported.
  s.m.find(s.point)->mainMark = 3;
  s.m.setSubtype(s.owner, 9);
  // On the right element, but the main mark is compared after the subtype, so the text names the
  // subtype.
  s.m.find(s.owner)->mainMark = 4;
  EXPECT_EQ(firstDifference(before, snapshot(s.m)), "element 2: subtype 1 -> 9");
}

}  // namespace
}  // namespace minihost::testing
