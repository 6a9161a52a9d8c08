// A snapshot of a model: everything a routine can change, to compare before and after a call.
//
// Only live elements are taken, so an element made and erased within one call is no change; a
// link whose target went is one (its target reads 0). To take more state into the snapshot, add
// a member to ElementState (or ModelSnapshot) and one line to the field list in snapshot.cpp:
// the digest, the counts and firstDifference all follow that list.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "minihost/model/model.hpp"

namespace minihost::testing {

// A link as its holder holds it.
struct LinkState {
  std::int32_t cls = 0;
  model::Id target = 0;
  std::array<char, 8> state{};
  std::int32_t value = 0;
  std::int32_t stateWord = 0;  // the sibling's integer state of the link
};

// One live element.
struct ElementState {
  model::Id id = 0;
  std::int32_t type = 0;
  std::int32_t subtype = 0;
  bool temporary = false;
  bool passive = false;
  bool shown = true;
  model::Id set = 0;
  std::vector<model::Id> members;                     // a set's members, in order
  std::map<std::int32_t, model::DataRecord> records;  // data records and marks
  std::int32_t mainMark = 0;
  std::vector<LinkState> links;  // in the holder's order
  std::string appName;           // application element header
  std::int32_t appNumber = 0;
  std::int32_t appKind = 0;
  model::Id owner = 0;
  std::vector<double> geometry;
  std::vector<model::Id> curveComponents;  // a composite curve's, in order
  std::vector<model::Id> pointedSet;       // as its class-0 links give it
  model::OwnerCounters counters;
  std::int32_t versionLevel = 0;
  bool classified = false;               // a classification override is set
  model::Classification classification;  // the override (0s when none)
  std::int32_t owningSet = 0;
  std::vector<model::Id> attached;                            // its LinkArray's entries, in order
  model::SetData setData;                                     // a tolerancing set's sibling data
  std::map<std::int32_t, std::vector<model::Id>> components;  // given under keys
  std::map<std::string, std::int32_t> keyedValues;
  model::SiblingAnswers answers;
  std::string keptText;
  std::vector<model::Id> draftingGroup;  // on a group's leader: its members in order
  // The sibling's refined classification and relations, as a fixture set them.
  bool refined = false;             // a refinement override is set
  model::Refinement refinement;     // the override (0s when none)
  std::int32_t featureOfSize = -1;  // the override, -1 when none
  std::int32_t componentCheck = 0;
  std::vector<model::Id> datumReferences;                      // the live ones
  std::map<model::Id, std::array<std::int32_t, 2>> orderings;  // from this element, by the other
  bool sized = false;                                          // a nominal-size override is set
  model::Model::NominalSize nominalSize;                       // the override (0s when none)
  bool framed = false;                                         // a view frame is set
  std::array<double, 9> viewFrame{};
  std::int32_t elementView = 0;  // the view a view element stands in (0: none)
  // What the host keeps of an annotation (drafting_objects.hpp): its view, placement, cells,
  // words, frame settings and leaders, when it keeps any.
  bool drafted = false;
  model::AnnotationState annotation;
  // The host's face states, identifiers, tags and display settings.
  std::int32_t pathCode = 0;
  std::int32_t faceKind = 0;
  std::int32_t decodedKind = 0;
  std::array<std::int32_t, 2> lowLevelType{};
  model::Id counterpart = 0;
  std::int32_t stateWord = 0;
  std::int32_t highlight = 0;
  std::string identifier;
  std::map<model::Id, std::string> relativeIdentifiers;  // under this element as base
  std::array<std::int32_t, 7> lineStyle{};
  std::int32_t thickness = 0;
  std::int32_t textAttribute = 0;
  std::map<std::string, std::array<std::int32_t, 2>> graphics;
  bool edgesSet = false;         // face edges are set
  std::vector<model::Id> edges;  // the live ones
  bool expandable = true;
  std::array<model::Id, 2> edgeWords{};
  std::vector<std::string> tags;  // on a set, in order
  // The host's solid update state.
  bool mustUpdate = false;  // a solid that must be updated
  // The flags numflg gave it, in order, and the sibling's leader offset flag.
  std::vector<std::int32_t> changeFlags;
  std::int32_t leaderOffsetFlag = 0;
  // Base surfaces, skins and relation words (an annotation's label text is one of its cells).
  model::Id baseSurface = 0;
  model::Id referenceTarget = 0;                                   // the element a reference names
  std::vector<std::pair<model::Id, std::int32_t>> skinFaces;       // (face, sense) in order
  std::map<model::Id, std::array<std::int32_t, 2>> relationWords;  // from this lower id
  // Its projected zones (zone element, second element) and zone graphics as a tolerance, its
  // proximity answer and its threaded mark.
  std::vector<std::pair<model::Id, model::Id>> projectedZones;
  std::vector<model::Id> zoneGraphics;
  model::Id proximity = 0;
  bool threaded = false;
  // Its workspace (handle), its scan kind (0 none) and its pick state (-1 never given).
  std::int32_t workspace = 1;
  std::int32_t scanKind = 0;
  std::int32_t pickState = -1;
  // The topology items and related elements a fixture set, the limits of a made solid and the
  // element a face's path designates.
  bool topologySet = false;                                       // topology items are set
  std::vector<std::pair<model::Id, std::int32_t>> topologyItems;  // (element, kind), live ones
  std::vector<model::Id> hostRelated;                             // Model::relatedElements
  bool limitsSet = false;                                         // a made solid's limits
  std::vector<model::Id> limits;                                  // the live ones
  model::Id pathDesignation = 0;
};

struct SnapshotCounts {
  std::int32_t elements = 0;
  std::int32_t records = 0;  // data records with content
  std::int32_t marks = 0;    // records without content
  std::int32_t links = 0;
  std::int32_t satellites = 0;  // tolerance satellites
  friend bool operator==(const SnapshotCounts&, const SnapshotCounts&) = default;
  friend std::ostream& operator<<(std::ostream& os, const SnapshotCounts& c) {
    return os << "{elements " << c.elements << ", records " << c.records << ", marks " << c.marks
              << ", links " << c.links << ", satellites " << c.satellites << "}";
  }
};

// Every drafting standard's parameter values and table entries, one readable item each, keyed
// by what it is ("'ISO' ISTDIS", "'ISO' table 1 entry 2"), so that a value left forced shows.
struct DraftingItems {
  std::map<std::string, std::string> items;
};

struct ModelSnapshot {
  std::vector<ElementState> elements;  // by increasing id
  std::array<double, 5> tolerances{};
  double unit = 0;
  std::map<std::int32_t, std::string> enumerations;
  std::string draftingStandard;
  DraftingItems drafting;
  std::vector<std::pair<model::Id, model::Id>> placements;  // (component, relative) in order
  std::array<std::int32_t, 4> visualisation{};
  double leaderOffset = 0;
  // The axis system, the current tolerancing set and the relabelling requests.
  bool localAxes = false;
  bool onModelAxes = false;
  model::Id localAxisElement = 0;
  model::Id currentSet = 0;
  std::vector<model::Id> relabelRequests;
  // The assembly flag and the number of workspaces besides the current one.
  bool inAssembly = false;
  std::int32_t otherWorkspaces = 0;
  // The drafting views and the current plane (gicbpl's).
  std::vector<model::DraftingView> views;
  model::Id currentPlane = 0;
  // The host's fonts by name.
  model::Fonts fonts;
  SnapshotCounts counts;
  std::uint64_t digest = 0;
  // The quick check: same counts and same digest.
  friend bool operator==(const ModelSnapshot& a, const ModelSnapshot& b) {
    return a.counts == b.counts && a.digest == b.digest;
  }
};

// Whether a snapshot holds the tags written on sets and the model's enumerations: a routine
// may leave those behind on a failed call, since they describe the set and not what failed.
enum class TagsAndEnumerations { Taken, Aside };

ModelSnapshot snapshot(const model::Model& m,
                       TagsAndEnumerations tags = TagsAndEnumerations::Taken);

// The first difference from `before` to `after`, readably ("element 12: record 1401 ints
// {1,2} -> {1,3}", "element 40 added"); "" when they are equal.
std::string firstDifference(const ModelSnapshot& before, const ModelSnapshot& after);

}  // namespace minihost::testing
